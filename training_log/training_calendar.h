#pragma once
// Training days. A training day runs from 4:00 to 4:00 local time, so that
// play after midnight counts for the evening it began. Days are numbered as
// days since 1970-01-01 of the local date they begin on.

#include <QDate>
#include <QTimeZone>

#include <cstdint>
#include <unordered_map>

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
    // The zone's offset is looked up once per quarter hour of UTC time: every
    // zone changes its offset on a quarter hour, and a long log then needs a
    // few thousand look-ups instead of one per trial.
    int offsetSeconds(int64_t utcMs) const;

    QTimeZone zone_;
    mutable std::unordered_map<int64_t, int> offsets_;
};

} // namespace hn::training
