/*
 * Maps UTC instants to local training days, and training days to and from calendar dates.
 * ZoneOffsets keeps the last span of steady offset it found, so lookups that fall within it skip
 * the zone query; TrainingCalendar::dayOf turns an instant into local time through it, then into a
 * day count whose days begin at kDayStartsAtHour.
 */
#include "training_log/training_calendar.h"

#include "training_log/utc_time.h"

#include <QDateTime>

#include <climits>

namespace hn::training {

namespace {

constexpr int64_t kQuarterHourMs = 15 * 60 * 1000;
constexpr int64_t kDayMs = 86'400'000;

int64_t floorDiv(int64_t a, int64_t b)
{
    // Rounds toward minus infinity rather than toward zero: floorDiv(-1, 900000) is -1, where
    // plain division gives 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

int ZoneOffsets::seconds(int64_t utcMs)
{
    // The cached span is half-open, so an instant at its until bound queries the zone afresh.
    if (utcMs >= span_.from && utcMs < span_.until) return span_.offset;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc());
    Span span{INT64_MIN, INT64_MAX, zone_.offsetFromUtc(at)};
    if (zone_.hasTransitions()) {
        // The transition at `utcMs` itself, if there is one, begins its span.
        const QTimeZone::OffsetData before = zone_.previousTransition(at.addMSecs(1));
        const QTimeZone::OffsetData after = zone_.nextTransition(at);
        if (before.atUtc.isValid()) span.from = before.atUtc.toMSecsSinceEpoch();
        if (after.atUtc.isValid()) span.until = after.atUtc.toMSecsSinceEpoch();
    }
    // Where the zone's account of its spans does not hold together, only
    // this quarter hour is known.
    if (span.from > utcMs || span.until <= utcMs) {
        span.from = floorDiv(utcMs, kQuarterHourMs) * kQuarterHourMs;
        span.until = span.from + kQuarterHourMs;
    }
    span_ = span;
    return span.offset;
}

int64_t TrainingCalendar::dayOf(int64_t utcMs) const
{
    const int64_t localMs = utcMs + offsets_.seconds(utcMs) * 1000LL;
    // Shifting back by kDayStartsAtHour before flooring makes a local time earlier than that hour
    // count toward the previous day.
    return floorDiv(localMs - kDayStartsAtHour * 3'600'000LL, kDayMs);
}

QDate TrainingCalendar::date(int64_t day)
{
    int year = 0, month = 0, dayOfMonth = 0;
    civilFromDays(day, year, month, dayOfMonth);
    return QDate(year, month, dayOfMonth);
}

int64_t TrainingCalendar::dayOfDate(const QDate& date)
{
    return daysFromCivil(date.year(), date.month(), date.day());
}

} // namespace hn::training
