#include "training_log/shown_time_meter.h"

namespace hn::training {

bool itemsOnShow(const PlayerControls& window)
{
    if (!window.board().visible()) return false;
    const Image& picture = window.pictureDisplay();
    const Label& word = window.wordDisplay();
    // The word display stands empty on the board until a word trial fills it.
    if ((picture.visible() && picture.picture()) || (word.visible() && !word.caption().isEmpty())) return true;
    const ControlArray<Label>& digits = window.digitCells();
    for (int i = 0; i < digits.size(); ++i)
        if (digits[i].visible()) return true;
    return false;
}

void ShownTimeMeter::trialStarted()
{
    phase_ = Phase::Waiting;
}

void ShownTimeMeter::framePainted(double atMs)
{
    // Peeking shows the digits again after the presentation; only the
    // presentation itself is measured, so a finished measure stays.
    switch (phase_) {
    case Phase::Waiting:
        if (itemsOnShow(window_)) {
            shownAt_ = atMs;
            phase_ = Phase::Showing;
        }
        break;
    case Phase::Showing:
        if (!itemsOnShow(window_)) {
            hiddenAt_ = atMs;
            phase_ = Phase::Done;
        }
        break;
    case Phase::Idle:
    case Phase::Done:
        break;
    }
}

std::optional<double> ShownTimeMeter::shownMs() const
{
    if (phase_ != Phase::Done) return std::nullopt;
    return hiddenAt_ - shownAt_;
}

} // namespace hn::training
