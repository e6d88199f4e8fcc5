#pragma once
// Training days. A training day runs from 4:00 to 4:00 local time, so that
// play after midnight counts for the evening it began. Days are numbered as
// days since 1970-01-01 of the local date they begin on.

#include <QDate>
#include <QTimeZone>

#include <cstdint>

namespace hn::training {

// A zone's offset from UTC, asked moment after moment. The zone keeps one
// offset from one of its transitions to the next; a long log, read in time
// order, asks the zone for a few dozen such spans instead of its offset at
// each trial.
class ZoneOffsets {
public:
    explicit ZoneOffsets(QTimeZone zone) : zone_(std::move(zone)) {}
    int seconds(int64_t utcMs);
    const QTimeZone& zone() const { return zone_; }

private:
    // The span of time over which the zone keeps the offset last looked up.
    struct Span {
        int64_t from = 0;
        int64_t until = 0;
        int offset = 0;
    };

    QTimeZone zone_;
    Span span_;
};

class TrainingCalendar {
public:
    static constexpr int kDayStartsAtHour = 4;

    // The zone is passed in, never taken from the machine behind the caller's back.
    explicit TrainingCalendar(QTimeZone zone) : offsets_(std::move(zone)) {}

    int64_t dayOf(int64_t utcMs) const;
    static QDate date(int64_t day);
    static int64_t dayOfDate(const QDate& date);
    const QTimeZone& zone() const { return offsets_.zone(); }

private:
    mutable ZoneOffsets offsets_;
};

} // namespace hn::training
