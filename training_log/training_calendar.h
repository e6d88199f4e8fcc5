#pragma once
// Training days. A training day runs from 4:00 to 4:00 local time, so that
// play after midnight counts for the evening it began. Days are numbered as
// days since 1970-01-01 of the local date they begin on.

#include <QDate>
#include <QTimeZone>

#include <cstdint>

namespace hn::training {

class TrainingCalendar {
public:
    static constexpr int kDayStartsAtHour = 4;

    // The zone is passed in, never taken from the machine behind the caller's back.
    explicit TrainingCalendar(QTimeZone zone) : zone_(std::move(zone)) {}

    int64_t dayOf(int64_t utcMs) const;
    static QDate date(int64_t day);
    static int64_t dayOfDate(const QDate& date);
    const QTimeZone& zone() const { return zone_; }

private:
    int offsetSeconds(int64_t utcMs) const;

    // The span of time, from one of the zone's transitions to the next,
    // over which it keeps the offset last looked up.
    struct Span {
        int64_t from = 0;
        int64_t until = 0;
        int offset = 0;
    };

    QTimeZone zone_;
    mutable Span span_;
};

} // namespace hn::training
