#pragma once
// The flash-arithmetic drill, in a window of its own: a number of terms of a
// number of digits, flashed one after another in a given total time after a
// 3-2-1 countdown; the player types the total and the drill says right or
// wrong. Every number is on screen for the same whole number of the screen's
// frames, with at least one blank frame before the next; where the frames do
// not add up to the time asked for, the drill tells the time it really used.

#include "game/game.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace hn {

struct DrillSettings {
    static constexpr int kFewestTerms = 2, kMostTerms = 30;
    static constexpr int kFewestDigits = 1, kMostDigits = 5;
    static constexpr int kShortestMs = 500, kLongestMs = 60000;
    int terms = 5;
    int digits = 1;
    int totalMs = 5000; // all the terms together
    bool subtraction = false;

    // The same settings, each held to its range.
    DrillSettings held() const;
    bool operator==(const DrillSettings&) const = default;
};

// How the time is laid out on the screen's frames.
struct FramePlan {
    double frameMs = 0;
    int framesPerTerm = 0; // a number and the blank after it
    int shownFrames = 0;
    int blankFrames = 0;
    double usedMs = 0; // all the terms together
};

// Each term gets the same whole number of frames, at least two (one shown,
// one blank), as many as fit in the total time; about a fifth of them blank.
FramePlan planFrames(int terms, int totalMs, double frameHz);

// The numbers of a drill: each of exactly `digits` digits, never the same
// number twice in a row; with subtraction some are taken away (negative), but
// never so that the running total falls below zero. Uses the game's random
// source, so that a script can choose them.
std::vector<int> drawTerms(const DrillSettings& settings, RandomSource& random);

class FlashDrill {
public:
    enum class Phase { Ready, Countdown, Showing, Answering, Judged };
    static constexpr int kCountdownStepMs = 1000;

    // `game` hears each judged drill as a scored trial; `clock` times it.
    FlashDrill(Game& game, FrameClock& clock);
    ~FlashDrill();
    FlashDrill(const FlashDrill&) = delete;
    FlashDrill& operator=(const FlashDrill&) = delete;

    const DrillSettings& settings() const { return settings_; }
    void setSettings(const DrillSettings& settings) { settings_ = settings.held(); }
    // With adaptive training on, two right in a row take a tenth off the
    // time, and a wrong total adds a tenth.
    void setAdaptive(bool on) { adaptive_ = on; }
    bool adaptive() const { return adaptive_; }

    // Draws the numbers and starts the countdown.
    void start();
    // Stops a drill under way, as when its window closes.
    void stop();
    // Judges the typed total; only while the total is asked.
    void answer(const QString& typed);

    Phase phase() const { return phase_; }
    // What the screen shows now: a countdown digit, a number, or nothing.
    const QString& display() const { return display_; }
    // What the screen shows at the next step, so that its paint can be made ready.
    QString upcomingDisplay() const { return next_ < steps_.size() ? steps_[next_].display : QString(); }
    const std::vector<int>& terms() const { return terms_; }
    int64_t total() const;
    const FramePlan& plan() const { return plan_; }
    // The time the frames really took, when it differs from the time asked for.
    std::optional<double> roundedTimeMs() const;
    const QString& verdict() const { return verdict_; }
    std::optional<bool> right() const { return right_; }
    // When the current number came on the screen, on the frame clock; for the
    // benchmark and the sound cue.
    double onsetDueMs() const { return onsetDueMs_; }

    // Called whenever what the window shows changes.
    std::function<void()> changed;
    // Called once with each cue (the countdown, each number's onset, the
    // verdict) and the time until it falls due, 0 when it is due now. A sound
    // takes a while to reach the ear, so with a lead set the drill hands a cue
    // in at its last step at least that long before the cue's moment, where
    // there is one; otherwise as it falls due.
    std::function<void(Cue, double inMs)> cue;
    void setCueLeadMs(double ms) { cueLeadMs_ = std::max(ms, 0.0); }
    // Called when a drill stops or starts again: cues handed in ahead and not
    // yet due are no longer wanted.
    std::function<void()> cuesWithdrawn;

private:
    struct Step {
        double atMs;
        QString display;
        std::optional<Cue> cue;
        // The step at which this one's cue is handed in.
        size_t announcedAt = 0;
    };
    void due();
    void finish();
    void notify()
    {
        if (changed) changed();
    }

    Game& game_;
    FrameClock& clock_;
    DrillSettings settings_;
    bool adaptive_ = false;
    double cueLeadMs_ = 0;
    int rightInARow_ = 0;
    Phase phase_ = Phase::Ready;
    QString display_;
    std::vector<int> terms_;
    FramePlan plan_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    double onsetDueMs_ = 0;
    QString verdict_;
    std::optional<bool> right_;
};

// A number as the drill shows and lists it: a minus before one taken away.
QString termText(int term);

} // namespace hn
