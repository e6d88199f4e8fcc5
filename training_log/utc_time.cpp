#include "training_log/utc_time.h"

namespace hn::training {

namespace {

constexpr int64_t kDayMs = 86'400'000;

int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Reads exactly `count` ASCII digits at `at`; -1 if any is not a digit.
int digits(QStringView text, qsizetype at, int count)
{
    if (at + count > text.size()) return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

void put(QChar*& out, int value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += count;
}

} // namespace

// The civil-date arithmetic of Howard Hinnant's public-domain date algorithms.
int64_t daysFromCivil(int year, int month, int day)
{
    const int64_t y = static_cast<int64_t>(year) - (month <= 2);
    const int64_t era = floorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(int64_t days, int& year, int& month, int& day)
{
    days += 719468;
    const int64_t era = floorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

QString isoUtc(int64_t utcMs)
{
    const int64_t days = floorDiv(utcMs, kDayMs);
    int64_t rest = utcMs - days * kDayMs;
    int year = 0, month = 0, day = 0;
    civilFromDays(days, year, month, day);
    QString text(24, Qt::Uninitialized);
    QChar* out = text.data();
    put(out, year, 4);
    *out++ = u'-';
    put(out, month, 2);
    *out++ = u'-';
    put(out, day, 2);
    *out++ = u'T';
    put(out, static_cast<int>(rest / 3'600'000), 2);
    rest %= 3'600'000;
    *out++ = u':';
    put(out, static_cast<int>(rest / 60'000), 2);
    rest %= 60'000;
    *out++ = u':';
    put(out, static_cast<int>(rest / 1000), 2);
    *out++ = u'.';
    put(out, static_cast<int>(rest % 1000), 3);
    *out++ = u'Z';
    return text;
}

std::optional<int64_t> parseIsoUtc(QStringView text)
{
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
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
        while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128) {
            ms += (text[at].unicode() - u'0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == first) return std::nullopt;
    }
    const QStringView zone = text.mid(at);
    if (zone != u"Z" && zone != u"+00:00") return std::nullopt;
    int y = 0, m = 0, d = 0;
    const int64_t days = daysFromCivil(year, month, day);
    civilFromDays(days, y, m, d);
    if (d != day) return std::nullopt; // 31 April and the like
    return days * kDayMs + hour * 3'600'000LL + minute * 60'000LL + second * 1000LL + ms;
}

} // namespace hn::training
