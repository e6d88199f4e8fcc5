#pragma once
// The log's trials added up by quarter hour of UTC time, kind, display time
// and item count, as the file keeps them beside the trials: one record a UTC
// day, its sums packed into a few bytes each.
//
// A quarter hour of UTC time falls within one training day in every time
// zone (each zone's offset is a whole number of quarter hours, and a training
// day begins on the hour), so these sums serve any zone the window counts days
// in, and a log read on a journey still shows the right days.

#include "training_log/logged_trial.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace hn::training {

constexpr int64_t kQuarterHourMs = 15 * 60 * 1000;
constexpr int64_t kUtcDayMs = 86'400'000;

// What the statistics need of the trials of one quarter hour, kind, display
// time and item count. Every figure is a whole number, so that adding a trial
// and taking it away again leaves exactly what was there.
struct TrialSum {
    int64_t quarter = 0; // quarter hours of UTC time since 1970
    TrialKind kind = TrialKind::Number;
    int32_t displayMs = 0;
    int32_t items = 0;
    int64_t trials = 0;
    int64_t successes = 0;
    int64_t right = 0; // items right, each trial's count held to 0..items

    bool sameKey(const TrialSum& o) const
    {
        return quarter == o.quarter && kind == o.kind && displayMs == o.displayMs && items == o.items;
    }
    bool operator==(const TrialSum&) const = default;
};

// One trial as a sum, `by` times (1 to add it, -1 to take it away).
TrialSum sumOf(const TrialSummary& trial, int by = 1);

int64_t floorDivide(int64_t a, int64_t b);
// The UTC day a quarter hour lies in, as the file's records are keyed.
inline int64_t utcDayOf(int64_t quarter)
{
    return floorDivide(quarter * kQuarterHourMs, kUtcDayMs);
}

// The sums of one UTC day, as the file keeps them.
struct DaySums {
    int64_t utcDay = 0;
    QByteArray packed;
};

// Packs the sums of the UTC day `utcDay` (every one of that day); unpacks
// them again, in the order packed. Unpacking fails on bytes that are not such
// sums (a record another tool changed, a page that lies): the caller then
// works the sums out again from the trials.
QByteArray packDay(int64_t utcDay, std::vector<TrialSum> sums);
bool unpackDay(int64_t utcDay, const QByteArray& packed, std::vector<TrialSum>& out);

// Adds `change` into `sums`, keeping one sum a key and none that has come
// to no trials.
void addInto(std::vector<TrialSum>& sums, const TrialSum& change);

} // namespace hn::training
