#pragma once
// Adaptive training: the staircase tied to the running game. It listens for
// the start button and for every scoring, and moves the item count and the
// display time through the scroll bars' Value, so the windows' own change
// handling runs exactly as for a player's change. Off until switched on.

#include "game/game.h"
#include "adaptive/staircase.h"

#include <QString>

#include <functional>

namespace hn {

class AdaptiveTraining {
public:
    // Listens to `game` from now on; the game's events must not be raised
    // once this object is gone.
    explicit AdaptiveTraining(Game& game);
    AdaptiveTraining(const AdaptiveTraining&) = delete;
    AdaptiveTraining& operator=(const AdaptiveTraining&) = delete;

    // Switching on starts the staircase afresh at the level the scroll bars
    // show, whose display time becomes the time the easier steps climb back to.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // The level the scroll bars show, which the next trial is played at.
    Level level() const;
    // The display time the easier steps climb back to before taking items away.
    int ceilingMs() const { return staircase_.ceilingMs(); }

    // What the player sees while it is on: the level of the next trial and
    // what moves it, as 「自動調整 6個・1.0秒（あと1回正解で上がる）」. Empty while off.
    QString statusText() const;
    // Told whenever that text may have changed.
    std::function<void()> changed;
    // Told when a start moved the level, with a short note saying where to.
    std::function<void(const QString& note)> moved;

private:
    void startPressed();
    void trialScored(const ScoredTrial& trial);

    Game& game_;
    Staircase staircase_;
    bool enabled_ = false;
};

} // namespace hn
