/*
 * Derives statistics from trial summaries grouped by the calendar's dayOf: per-day counts,
 * per-mode bests, training streaks, progress curves with a moving average, and heat-map levels.
 * Each function reads the whole list once and then walks its ordered per-day map, so the results
 * depend only on the trials and on how the calendar assigns days.
 */
#include "training/log_statistics.h"

#include <algorithm>
#include <set>

namespace hn::training {

// A flash trial scores all or nothing. Any other trial scores the share of items right, with
// correct clamped into 0..itemCount so the score stays between 0 and 1; 7 right of 10 gives 0.7.
double accuracyOf(const TrialSummary& t)
{
    if (t.mode == TrialMode::Flash) return t.success ? 1.0 : 0.0;
    if (t.itemCount <= 0) return 0;
    return std::clamp<double>(t.correct, 0, t.itemCount) / t.itemCount;
}

// One pass fills the per-day counts, the per-mode trial counts, the longest successful span per
// display time, and the per-mode daily accuracy sums. The best day per mode, the days trained,
// today's count and the streaks are then read off the ordered maps.
LogOverview overview(const std::vector<TrialSummary>& trials, const TrainingCalendar& calendar, int64_t nowUtcMs)
{
    LogOverview o;
    o.trials = static_cast<int64_t>(trials.size());
    o.today = calendar.dayOf(nowUtcMs);
    struct DaySum {
        double accuracy = 0;
        int count = 0;
    };
    std::array<std::map<int64_t, DaySum>, kTrialModeCount> modeDays;
    for (const TrialSummary& t : trials) {
        const int64_t day = calendar.dayOf(t.playedAtMs);
        ++o.perDay[day];
        const auto m = static_cast<size_t>(t.mode);
        ModeBests& bests = o.bests[m];
        ++bests.trials;
        if (t.success) {
            int& span = bests.longestSpan[t.displayMs];
            span = std::max<int>(span, t.itemCount);
        }
        DaySum& sum = modeDays[m][day];
        sum.accuracy += accuracyOf(t);
        ++sum.count;
    }
    for (size_t m = 0; m < modeDays.size(); ++m) {
        for (const auto& [day, sum] : modeDays[m]) {
            // Days with fewer than kBestDayMinimum trials of a mode never count as its best day.
            // Among equal averages the earliest day is kept, since only a strictly higher average
            // replaces the current best.
            if (sum.count < kBestDayMinimum) continue;
            const double accuracy = sum.accuracy / sum.count;
            if (!o.bests[m].bestDayAccuracy || accuracy > *o.bests[m].bestDayAccuracy) {
                o.bests[m].bestDayAccuracy = accuracy;
                o.bests[m].bestDay = day;
            }
        }
    }
    o.daysTrained = static_cast<int>(o.perDay.size());
    if (auto found = o.perDay.find(o.today); found != o.perDay.end()) o.trialsToday = found->second;

    // perDay is ordered by day, so only consecutive days extend run. With days 3, 4 and 6 and
    // today 7, the runs are 1, 2 and 1: the best streak is 2, and the current streak is 1 because
    // day 6 is yesterday.
    int run = 0;
    int64_t previous = 0;
    for (const auto& [day, count] : o.perDay) {
        if (day > o.today) break; // a clock set back leaves days "in the future"; they make no streak
        run = (run > 0 && day == previous + 1) ? run + 1 : 1;
        previous = day;
        o.bestStreak = std::max(o.bestStreak, run);
    }
    // The current streak is set only when the last trained day up to today is today or yesterday;
    // otherwise it is left untouched here.
    if (run > 0 && (previous == o.today || previous == o.today - 1)) o.currentStreak = run;
    return o;
}

// Makes one point per day that has trials of the mode, and of the display time if one is given.
// Each point holds the longest successful span or the mean accuracy in percent. average is the
// mean of the last kAverageDays points, this one included; window keeps their running sum. If
// kAverageDays were 3, values 10, 20, 30 and 40 would give averages 10, 15, 20 and 30.
std::vector<ProgressPoint> progress(const std::vector<TrialSummary>& trials, const TrainingCalendar& calendar,
                                    TrialMode mode, ProgressMeasure measure, std::optional<int> displayMs)
{
    struct DaySum {
        int longest = 0;
        double accuracy = 0;
        int count = 0;
    };
    std::map<int64_t, DaySum> days;
    for (const TrialSummary& t : trials) {
        if (t.mode != mode || (displayMs && t.displayMs != *displayMs)) continue;
        DaySum& d = days[calendar.dayOf(t.playedAtMs)];
        if (t.success) d.longest = std::max<int>(d.longest, t.itemCount);
        d.accuracy += accuracyOf(t);
        ++d.count;
    }
    std::vector<ProgressPoint> points;
    points.reserve(days.size());
    double window = 0;
    for (const auto& [day, d] : days) {
        ProgressPoint p;
        p.day = day;
        // Every day in the map has a count of at least 1, so the division is defined.
        p.value = measure == ProgressMeasure::LongestSpan ? d.longest : 100.0 * d.accuracy / d.count;
        window += p.value;
        if (points.size() >= static_cast<size_t>(kAverageDays)) window -= points[points.size() - kAverageDays].value;
        p.average = window / static_cast<double>(std::min<size_t>(points.size() + 1, kAverageDays));
        points.push_back(p);
    }
    return points;
}

// The distinct display times of the mode in ascending order, since std::set sorts its entries and
// drops duplicates.
std::vector<int> displayTimes(const std::vector<TrialSummary>& trials, TrialMode mode)
{
    std::set<int> times;
    for (const TrialSummary& t : trials)
        if (t.mode == mode) times.insert(t.displayMs);
    return {times.begin(), times.end()};
}

// Maps a day's count to a level from 1 to 4, relative to the busiest day, by rounding
// count*4/busiest up. With busiest 10, counts 1, 3 and 10 give levels 1, 2 and 4. A count of zero,
// or a busiest value that is not positive, gives 0.
int heatLevel(int count, int busiest)
{
    if (count <= 0 || busiest <= 0) return 0;
    return std::clamp((count * 4 + busiest - 1) / busiest, 1, 4);
}

} // namespace hn::training
