#include "training_log/shown_time_meter.h"

#include "game/main_window.h"

namespace hn::training {

bool itemsOnShow(const MainWindow& f)
{
    if (!f.fra2.visible()) return false;
    // The word display stands empty on the board until a word trial fills it.
    if ((f.img0.visible() && f.img0.picture()) || (f.lbl0.visible() && !f.lbl0.caption().isEmpty())) return true;
    for (int i = 0; i < f.lblSu.size(); ++i)
        if (f.lblSu[i].visible()) return true;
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
