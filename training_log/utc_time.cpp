/*
 * Converts between milliseconds since 1970 and the log's fixed-width UTC text, and between day
 * counts and civil dates. Both directions use std::chrono's calendar. The text is written digit by
 * digit into a 24-character buffer. When read, each field is checked for range, and the date as a
 * whole is checked through year_month_day::ok.
 */
#include "training_log/utc_time.h"

#include <chrono>

namespace hn::training {

namespace {

using std::chrono::floor;
using std::chrono::hh_mm_ss;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::sys_time;
using std::chrono::year_month_day;

// Reads exactly `count` ASCII digits at `at`; -1 if any is not a digit.
int digits(QStringView text, qsizetype at, int count)
{
    // Too short a text reads as -1 rather than past its end.
    if (at + count > text.size()) return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Writes the value's last `count` digits, zero-padded, and moves `out` past them: 7 with count 2
// gives "07".
void put(char*& out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out += count;
}

} // namespace

// The calendar is the standard library's: the proleptic Gregorian calendar
// of std::chrono, whose dates count days from 1970-01-01 as the log does.
int64_t daysFromCivil(int year, int month, int day)
{
    const year_month_day date = std::chrono::year(year) / month / day;
    return sys_days(date).time_since_epoch().count();
}

void civilFromDays(int64_t days, int& year, int& month, int& day)
{
    const year_month_day date{sys_days(std::chrono::days(days))};
    year = int(date.year());
    month = int(unsigned(date.month()));
    day = int(unsigned(date.day()));
}

QString isoUtc(int64_t utcMs)
{
    // The field widths and separators come to exactly 24 characters, with no terminator, hence the
    // explicit size.
    char text[24];
    writeIsoUtc(text, utcMs);
    return QString::fromLatin1(text, sizeof text);
}

char* writeIsoUtc(char* out, int64_t utcMs)
{
    const sys_time<milliseconds> moment{milliseconds(utcMs)};
    // Flooring rather than truncating puts a moment before 1970 on the earlier day, with a
    // positive time of day.
    const sys_days day = floor<std::chrono::days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    put(out, int(date.year()), 4);
    *out++ = '-';
    put(out, int(unsigned(date.month())), 2);
    *out++ = '-';
    put(out, int(unsigned(date.day())), 2);
    *out++ = 'T';
    put(out, int(time.hours().count()), 2);
    *out++ = ':';
    put(out, int(time.minutes().count()), 2);
    *out++ = ':';
    put(out, int(time.seconds().count()), 2);
    *out++ = '.';
    put(out, int(time.subseconds().count()), 3);
    *out++ = 'Z';
    return out;
}

std::optional<int64_t> parseIsoUtc(QStringView text)
{
    // A failed field reads as -1 and fails the range checks below. A valid second field needs 19
    // characters, so the separator indexes that follow are in range.
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    // A second of 60 is taken to allow a leap second.
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-' || (text[10] != u'T' && text[10] != u' ') || text[13] != u':' ||
        text[16] != u':')
        return std::nullopt;
    qsizetype at = 19;
    int ms = 0;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        int scale = 100;
        const qsizetype first = at;
        // Only the first three fraction digits count, since scale reaches 0 after them: ".5" gives
        // 500 and ".1234" gives 123.
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
            ms += (text[at].unicode() - u'0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == first) return std::nullopt;
    }
    const QStringView zone = text.mid(at);
    if (zone != u"Z" && zone != u"+00:00") return std::nullopt;
    const year_month_day date = std::chrono::year(year) / month / day;
    if (!date.ok()) return std::nullopt; // 31 April and the like
    const sys_time<milliseconds> moment =
        sys_days(date) + hours(hour) + minutes(minute) + seconds(second) + milliseconds(ms);
    return moment.time_since_epoch().count();
}

} // namespace hn::training
