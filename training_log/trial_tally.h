#pragma once
// The log's trials added up by training day, mode and display time. The
// window's figures are worked out from these sums, so that their cost grows
// with the days trained rather than with the trials, and a newly scored trial
// (or one scored again) changes the sums instead of making them anew.
//
// Every sum is a whole number, so adding a trial and taking it away again
// leaves exactly what was there: the sums after any number of changes equal
// the sums of the trials as read afresh.

#include "training_log/log_summaries.h"
#include "training_log/logged_trial.h"
#include "training_log/training_calendar.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace hn::training {

struct LogOverview;

enum class ProgressMeasure { LongestSpan, Accuracy };

struct ProgressPoint {
    int64_t day = 0;
    double value = 0;   // the day's longest span fully right, or its accuracy in percent
    double average = 0; // the mean of this point and the ones before it, up to kAverageDays

    bool operator==(const ProgressPoint&) const = default;
};

constexpr int kAverageDays = 7;

// The trials of one mode (and perhaps one display time) on one training day.
struct DayTally {
    struct ByItems {
        int trials = 0;
        int successes = 0;
        int64_t right = 0; // items right, each trial's count held to 0..k
        bool operator==(const ByItems&) const = default;
    };
    int trials = 0;
    std::map<int, ByItems> byItems; // by item count

    void change(const TrialSummary& trial, int by);
    // The most items of a trial fully right; nothing when none was.
    std::optional<int> longestSpan() const;
    // The sum of the trials' accuracies (0 to 1 each).
    double accuracySum(TrialKind mode) const;
    bool operator==(const DayTally&) const = default;
};

class TrialTally {
public:
    explicit TrialTally(TrainingCalendar calendar) : calendar_(std::move(calendar)) {}

    void add(const TrialSummary& trial) { change(trial, 1); }
    // Takes away a trial added before, as when it is scored again.
    void remove(const TrialSummary& trial) { change(trial, -1); }
    void clear();

    // Catches up with the log's summaries: only the changes since the last
    // call, or every trial anew when the log read its file again.
    void follow(const LogSummaries& summaries);

    int64_t trials() const { return trials_; }
    const QTimeZone& zone() const { return calendar_.zone(); }
    // The figures are kept between calls and brought up to date with what
    // changed since: the bests of the modes a trial changed, the streaks once
    // the days trained change, and a chart's points from the first changed day on.
    LogOverview overview(int64_t nowUtcMs) const;
    // The same figures with perDay left empty: a view redrawn after every
    // scoring reads the days from perDay() rather than copy them each time.
    LogOverview figures(int64_t nowUtcMs) const;
    const std::map<int64_t, int>& perDay() const { return perDay_; }
    const std::vector<ProgressPoint>& progress(TrialKind mode, ProgressMeasure measure,
                                               std::optional<int> displayMs = {}) const;
    std::vector<int> displayTimes(TrialKind mode) const;

    bool operator==(const TrialTally& other) const
    {
        return trials_ == other.trials_ && perDay_ == other.perDay_ && modeDays_ == other.modeDays_ &&
               modeTimeDays_ == other.modeTimeDays_;
    }

private:
    using Days = std::map<int64_t, DayTally>;
    void change(const TrialSummary& trial, int by);
    // Changes a mode's day, keeping the bests' ordered figures of that day in step.
    void changeDay(size_t mode, std::optional<int> displayMs, int64_t day, const TrialSummary& trial, int by);
    void chartChanged(size_t mode, std::optional<int> displayMs, int64_t day);
    // Orders the bests anew from the days' sums, after trials added in bulk.
    void orderBests();

    // A chart's points as last worked out, and the first day changed since.
    struct Chart {
        std::vector<ProgressPoint> points;
        std::optional<int64_t> changedFrom;
    };
    struct Streaks {
        int64_t today = 0;
        int best = 0;
        int current = 0;
    };

    TrainingCalendar calendar_;
    int64_t trials_ = 0;
    std::map<int64_t, int> perDay_;
    std::array<Days, kTrialKindCount> modeDays_;
    std::array<std::map<int, Days>, kTrialKindCount> modeTimeDays_;
    // Each mode's days of kBestDayMinimum trials or more by their accuracy,
    // the earliest day first among equals (its day negated); each mode and
    // display time's longest spans of a day.
    std::array<std::set<std::pair<double, int64_t>>, kTrialKindCount> bestDays_;
    std::array<std::map<int, std::multiset<int>>, kTrialKindCount> spans_;
    std::array<int, kTrialKindCount> modeTrials_{};
    // Keyed by mode, display time (-1 for all) and measure.
    mutable std::map<std::tuple<int, int, int>, Chart> charts_;
    mutable std::optional<Streaks> streaks_;
    bool bulk_ = false; // adding a whole log: the bests are ordered once it is in
    // How far `follow` has read.
    int64_t generation_ = -1;
    size_t changesSeen_ = 0;
};

} // namespace hn::training
