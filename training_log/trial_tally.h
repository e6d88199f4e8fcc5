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
#include "training_log/trial_sums.h"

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

class TrialTally {
public:
    explicit TrialTally(TrainingCalendar calendar) : calendar_(std::move(calendar)) {}

    void add(const TrialSummary& trial) { change(sumOf(trial, 1)); }
    // Takes away a trial added before, as when it is scored again.
    void remove(const TrialSummary& trial) { change(sumOf(trial, -1)); }
    // Adds (or, with negative counts, takes away) the trials of one sum.
    void change(const TrialSum& sum);
    void clear();

    // Catches up with the log's summaries: only the changes since the last
    // call, or every trial anew when the log read its file again.
    void follow(const LogSummaries& summaries);
    // Whether the tally has followed the summaries' latest read.
    bool follows(const LogSummaries& summaries) const { return generation_ == summaries.generation(); }
    // Becomes the other runs' figures of the summaries' latest read (moved
    // when no one else holds them) with this run's trials added.
    void takeOver(std::shared_ptr<TrialTally> others, const LogSummaries& summaries);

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
               series_ == other.series_;
    }

    // Works the snapshot's sums, less its own rows, into the figures of the
    // training days of `zone`, and lets the sums go: the reading thread does
    // it, so that the window's first look costs no more with a long log.
    static void fold(LogSnapshot& snapshot, const QTimeZone& zone);

    // The trials of one mode, display time, training day and item count. A
    // million trials come to some hundred thousand of these, held in flat
    // arrays ordered by day and items, rather than as nodes of maps.
    struct Cell {
        int32_t day : 23;
        uint32_t items : 9;
        int32_t trials;
        int32_t successes;
        int32_t right;
        bool operator==(const Cell&) const = default;
    };
    // The training days a cell can hold: some eleven thousand years either
    // side of 1970. A trial timed beyond them (a row another tool wrote) is
    // left out of the figures, not trusted.
    static constexpr int64_t kFirstDay = -(int64_t{1} << 22);
    static constexpr int64_t kLastDay = (int64_t{1} << 22) - 1;
    static constexpr int kMostItems = 511;
    using Series = std::vector<Cell>;

private:
    using CellRange = std::pair<Series::const_iterator, Series::const_iterator>;
    static CellRange dayOf(const Series& series, int64_t day);
    static std::optional<int> longestSpan(CellRange cells);
    // A mode's figures of one day over every display time.
    double modeAccuracySum(size_t mode, int64_t day) const;
    // Calls visit(day, trials, accuracy sum, longest span) for each day of
    // the mode from `from` on.
    template <class Visit> void forEachModeDay(size_t mode, int64_t from, Visit visit) const;
    std::optional<std::pair<double, int64_t>> bestKey(size_t mode, int64_t day) const;
    void chartChanged(size_t mode, std::optional<int> displayMs, int64_t day);
    // Orders the bests anew from the days' sums, after trials added in bulk.
    void orderBests();
    void endBulk();
    // Adds a sum, of training day `day`, of a whole log read in time order:
    // the days only grow, so it lands at the end of every map and array.
    void appendInOrder(const TrialSum& sum, int64_t day);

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
    // Each mode's trials by day, and its cells by display time.
    std::array<std::map<int64_t, int>, kTrialKindCount> modeDays_;
    std::array<std::map<int, Series>, kTrialKindCount> series_;
    // Each mode's days of kBestDayMinimum trials or more by their accuracy,
    // the earliest day first among equals (its day negated); how many days
    // of each mode and display time reached each longest span.
    std::array<std::set<std::pair<double, int64_t>>, kTrialKindCount> bestDays_;
    std::array<std::map<int, std::map<int, int>>, kTrialKindCount> spans_;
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
