#pragma once
// What the log window shows, worked out from the log's rows: training days
// and streaks, trials today, personal bests, daily progress and the calendar.

#include "training_log/logged_trial.h"
#include "training_log/training_calendar.h"
#include "training_log/trial_tally.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace hn::training {

// A trial's share of items right, from 0 to 1. A self-score outside 0..k
// counts as 0 or k; a flash trial is right or wrong as a whole.
double accuracyOf(const TrialSummary& trial);

struct ModeBests {
    int trials = 0;
    // The longest span fully right at each display time (ms).
    std::map<int, int> longestSpan;
    // The best accuracy of a training day, 0 to 1, and that day; no value
    // until a day holds kBestDayMinimum trials of the mode.
    std::optional<double> bestDayAccuracy;
    int64_t bestDay = 0;

    bool operator==(const ModeBests&) const = default;
};

struct LogOverview {
    int64_t trials = 0;
    int daysTrained = 0;
    // Days in a row up to today; a streak that ended yesterday still counts
    // until today is over, since the player may yet train today.
    int currentStreak = 0;
    int bestStreak = 0;
    int trialsToday = 0;
    int64_t today = 0;
    std::array<ModeBests, kTrialKindCount> bests;
    // Trials per training day, for the calendar.
    std::map<int64_t, int> perDay;

    bool operator==(const LogOverview&) const = default;
};

// A day's best accuracy needs this many trials of the mode, so that one lucky
// trial is not a personal best.
constexpr int kBestDayMinimum = 5;

// `trials` in any order. The window keeps a TrialTally instead, which follows
// the log as it grows; these add up every trial on the spot.
LogOverview overview(const std::vector<TrialSummary>& trials, const TrainingCalendar& calendar, int64_t nowUtcMs);


// The span of days the progress chart shows: the last 30 days, the last
// year, or every day trained.
enum class ChartRange { Month, Year, All };

// The points of `points` (oldest first) within `range` of `today`; the moving
// average of each is kept as it was over all the days before it.
std::vector<ProgressPoint> pointsWithin(const std::vector<ProgressPoint>& points, ChartRange range, int64_t today);

// How the chart writes a day under its axis: with the year where the days
// shown reach over more than one year, since a date without one is then
// ambiguous.
QString chartDate(int64_t day, int64_t firstShown, int64_t lastShown);

// One point per training day with trials of the mode (and display time, if
// given), oldest first.
std::vector<ProgressPoint> progress(const std::vector<TrialSummary>& trials, const TrainingCalendar& calendar,
                                    TrialKind mode, ProgressMeasure measure, std::optional<int> displayMs = {});

// The display times played in a mode, shortest first.
std::vector<int> displayTimes(const std::vector<TrialSummary>& trials, TrialKind mode);

// The calendar's shade for a day's count, 0 (no trials) to 4, relative to the busiest day.
int heatLevel(int count, int busiest);

} // namespace hn::training
