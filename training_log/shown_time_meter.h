#pragma once
// How long a trial's items were really on screen, measured from the frames
// the program paints: from the first frame painted after the start with the
// items in it to the first frame painted without them. Timer lateness, a slow
// paint or a busy machine all show here, which the display time set on the
// scroll bar cannot tell.

#include "game/player_controls.h"

#include <optional>

namespace hn::training {

// Whether the main window holds a trial's items right now: the digits, or the
// single display of pictures and words.
bool itemsOnShow(const PlayerControls& window);

class ShownTimeMeter {
public:
    explicit ShownTimeMeter(PlayerControls window) : window_(window) {}

    // A new trial begins; whatever was measured before is forgotten.
    void trialStarted();
    // The program painted a frame of the main window at `atMs` on a steady clock.
    void framePainted(double atMs);
    // The time from the first frame with the items to the first without,
    // once both have been painted.
    std::optional<double> shownMs() const;
    // Between a trial's start and the first frame without its items; frames
    // painted at any other time change nothing.
    bool measuring() const { return phase_ == Phase::Waiting || phase_ == Phase::Showing; }

private:
    enum class Phase { Idle, Waiting, Showing, Done };
    PlayerControls window_;
    Phase phase_ = Phase::Idle;
    double shownAt_ = 0;
    double hiddenAt_ = 0;
};

} // namespace hn::training
