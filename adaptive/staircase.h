#pragma once
// A two-down, one-up staircase over the item count and the display time: two
// full successes in a row make the coming trial one step harder, a trial that
// was not a full success makes it one step easier. It settles where the
// player succeeds about seven times in ten. It is a plain value that knows no
// window; adaptive_training.h ties it to the game.

#include <cstdint>
#include <vector>

namespace hn {

// What the staircase moves: the item count (1 to 9) and the display time in
// milliseconds (100 up).
struct Level {
    int count = 1;
    int displayMs = 100;
    bool operator==(const Level&) const = default;
};

class Staircase {
public:
    // Starts afresh at `level`; its display time becomes the time the easier
    // steps give back before they take items away.
    void restart(Level level);

    // The level as the game now holds it. A level that differs from the one
    // the staircase last knew was set by someone else (the player, remembered
    // settings): the run of successes starts afresh, and a new display time
    // becomes the time the easier steps climb back to.
    void observe(Level level);

    // One scoring of trial number `trial`. A trial scored again replaces its
    // earlier score; a trial already counted at a step is not counted again.
    void scored(int64_t trial, bool success);

    // The start button was pressed at `current`: the level of the coming trial.
    Level step(Level current);

    int ceilingMs() const { return ceilingMs_; }

    // Where the run since the last step stands, for the player to see: the
    // next start makes the trial harder, makes it easier, or neither yet, in
    // which case `successesToHarder` more full successes in a row make it harder.
    enum class Next { Harder, Easier, Same };
    Next next() const;
    int successesToHarder() const;

    static Level harder(Level level);
    static Level easier(Level level, int ceilingMs);

private:
    struct Outcome {
        int64_t trial = 0;
        bool success = false;
    };
    std::vector<Outcome> sinceStep_;
    int64_t lastCounted_ = 0;
    Level known_;
    int ceilingMs_ = 100;
};

} // namespace hn
