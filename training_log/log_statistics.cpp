/*
 * Every statistic here is worked out by filling a fresh TrialTally with all the given trials and
 * asking it for one figure, so each call adds up every trial again. The remaining functions work
 * on single values without a tally.
 */
#include "training_log/log_statistics.h"

#include <algorithm>

namespace hn::training {

namespace {

TrialTally tallyOf(const std::vector<TrialSummary>& trials, const TrainingCalendar& calendar)
{
    TrialTally tally(calendar);
    for (const TrialSummary& t : trials)
        tally.add(t);
    return tally;
}

} // namespace

double accuracyOf(const TrialSummary& t)
{
    // Flash and drill trials count 1 or 0 whatever their counts. A trial with no items counts 0,
    // which also keeps the division below from dividing by zero.
    if (judgedAsAWhole(t.kind)) return t.success ? 1.0 : 0.0;
    if (t.itemCount <= 0) return 0;
    // The self-score is clamped into 0..itemCount first: 7 right of 5 gives 1.0, and -2 of 5 gives
    // 0.
    return std::clamp<double>(t.correct, 0, t.itemCount) / t.itemCount;
}

LogOverview overview(const std::vector<TrialSummary>& trials, const TrainingCalendar& calendar, int64_t nowUtcMs)
{
    return tallyOf(trials, calendar).overview(nowUtcMs);
}

std::vector<ProgressPoint> progress(const std::vector<TrialSummary>& trials, const TrainingCalendar& calendar,
                                    TrialKind mode, ProgressMeasure measure, std::optional<int> displayMs)
{
    return tallyOf(trials, calendar).progress(mode, measure, displayMs);
}

std::vector<int> displayTimes(const std::vector<TrialSummary>& trials, TrialKind mode)
{
    // The display times do not depend on the day, so any zone will do.
    return tallyOf(trials, TrainingCalendar(QTimeZone::utc())).displayTimes(mode);
}

int heatLevel(int count, int busiest)
{
    if (count <= 0 || busiest <= 0) return 0;
    // Rounds count*4/busiest upward, so any day with a trial shades at least 1: 1 of 10 gives
    // (4+9)/10 = 1, 6 of 10 gives (24+9)/10 = 3, and 10 of 10 gives 4; a count above busiest still
    // stops at 4.
    return std::clamp((count * 4 + busiest - 1) / busiest, 1, 4);
}

std::vector<ProgressPoint> pointsWithin(const std::vector<ProgressPoint>& points, ChartRange range, int64_t today)
{
    if (range == ChartRange::All) return points;
    // A month keeps the days today-29 through today, thirty in all; a point dated after today is
    // dropped as well.
    const int64_t days = range == ChartRange::Month ? 30 : 365;
    std::vector<ProgressPoint> within;
    for (const ProgressPoint& p : points)
        if (p.day > today - days && p.day <= today) within.push_back(p);
    return within;
}

QString chartDate(int64_t day, int64_t firstShown, int64_t lastShown)
{
    // The year is written only when the first and last days shown fall in different calendar
    // years, as with a span from late December into January.
    const bool years = TrainingCalendar::date(firstShown).year() != TrainingCalendar::date(lastShown).year();
    return TrainingCalendar::date(day).toString(years ? QStringLiteral("yyyy年M月d日") : QStringLiteral("M月d日"));
}

} // namespace hn::training
