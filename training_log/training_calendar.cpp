#include "training_log/training_calendar.h"

#include "training_log/utc_time.h"

#include <QDateTime>

namespace hn::training {

namespace {

constexpr int64_t kQuarterHourMs = 15 * 60 * 1000;
constexpr int64_t kDayMs = 86'400'000;

int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

int TrainingCalendar::offsetSeconds(int64_t utcMs) const
{
    const int64_t quarter = floorDiv(utcMs, kQuarterHourMs);
    const auto found = offsets_.find(quarter);
    if (found != offsets_.end()) return found->second;
    const int offset = zone_.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(quarter * kQuarterHourMs, QTimeZone::utc()));
    offsets_.emplace(quarter, offset);
    return offset;
}

int64_t TrainingCalendar::dayOf(int64_t utcMs) const
{
    const int64_t localMs = utcMs + offsetSeconds(utcMs) * 1000LL;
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
