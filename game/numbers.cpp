#include "game/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace hn {

namespace {

// Writes v, rounded to `digits` significant digits, in fixed notation.
// Rounding the exact binary value (rather than first taking its shortest
// round-trip form) matters: the shortest form of a float can itself end in
// a 5 that was rounded up, and rounding that again would go the wrong way.
// Whenever a shorter form round-trips it is what this rounding yields,
// because half a unit in the last place of a float (double) is always
// smaller than half a unit in its 7th (15th) significant digit.
QString fixedText(double v, int digits)
{
    if (std::isnan(v)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(v)) {
        return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    }
    if (v == 0) {
        return QStringLiteral("0");  // Also for -0, which would read as a sign error.
    }

    // "-d.dddddddddddddde-308" is the longest form: 23 characters.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v,
                                       std::chars_format::scientific, digits - 1);
    std::string_view scientific(buffer, static_cast<size_t>(written.ptr - buffer));

    const bool negative = scientific.front() == '-';
    if (negative) {
        scientific.remove_prefix(1);
    }
    const size_t marker = scientific.find('e');
    std::string significand;
    for (const char c : scientific.substr(0, marker)) {
        if (c != '.') {
            significand += c;
        }
    }
    while (significand.size() > 1 && significand.back() == '0') {
        significand.pop_back();
    }
    std::string_view exponentText = scientific.substr(marker + 1);
    if (exponentText.front() == '+') {
        exponentText.remove_prefix(1);  // from_chars takes "-" but not "+".
    }
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    std::string text;
    if (negative) {
        text += '-';
    }
    if (exponent >= 0) {
        const size_t wholeLength = static_cast<size_t>(exponent) + 1;
        if (significand.size() <= wholeLength) {
            text += significand;
            text.append(wholeLength - significand.size(), '0');
        } else {
            text.append(significand, 0, wholeLength);
            text += '.';
            text.append(significand, wholeLength);
        }
    } else {
        text += "0.";
        text.append(static_cast<size_t>(-exponent - 1), '0');
        text += significand;
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

bool isIgnorable(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isExponentMarker(char16_t c)
{
    return c == u'E' || c == u'e' || c == u'D' || c == u'd';
}

// Walks a text one character at a time. Reading a leading value skips the
// ignorable characters everywhere; reading a plain value must not, since a
// blank inside the number makes it something else.
class Reader {
public:
    Reader(QStringView text, bool skipIgnorable) : text_(text), skip_(skipIgnorable) {}

    bool atEnd()
    {
        skipIgnorable();
        return pos_ >= text_.size();
    }

    // Returns 0 at the end; 0 is neither a digit, a sign, a point nor a marker.
    char16_t peek()
    {
        return atEnd() ? char16_t{0} : text_[pos_].unicode();
    }

    void advance() { ++pos_; }

private:
    void skipIgnorable()
    {
        if (skip_) {
            while (pos_ < text_.size() && isIgnorable(text_[pos_].unicode())) {
                ++pos_;
            }
        }
    }

    QStringView text_;
    bool skip_;
    qsizetype pos_ = 0;
};

struct Number {
    bool negative = false;
    std::string whole;
    std::string fraction;
    bool exponentMarker = false;
    bool exponentNegative = false;
    std::string exponent;  // Empty unless at least one exponent digit was read.

    bool hasDigits() const { return !whole.empty() || !fraction.empty(); }
};

// Reads as much of a number as the reader offers. Stops at the first
// character that cannot continue it and leaves that character unread.
Number readNumber(Reader& reader)
{
    Number number;
    char16_t c = reader.peek();
    if (c == u'+' || c == u'-') {
        number.negative = c == u'-';
        reader.advance();
    }
    while (isDigit(c = reader.peek())) {
        number.whole += static_cast<char>(c);
        reader.advance();
    }
    if (c == u'.') {
        reader.advance();
        while (isDigit(c = reader.peek())) {
            number.fraction += static_cast<char>(c);
            reader.advance();
        }
    }
    if (!number.hasDigits() || !isExponentMarker(c)) {
        return number;
    }
    number.exponentMarker = true;
    reader.advance();
    c = reader.peek();
    if (c == u'+' || c == u'-') {
        number.exponentNegative = c == u'-';
        reader.advance();
    }
    while (isDigit(c = reader.peek())) {
        number.exponent += static_cast<char>(c);
        reader.advance();
    }
    return number;
}

// The power of ten just above the number's magnitude, ignoring its sign:
// a value in [10^(m-1), 10^m) gives m. Only called for a number with a
// non-zero digit. Saturates long before int64 could overflow.
int64_t decimalMagnitude(const Number& number)
{
    constexpr int64_t limit = int64_t{1} << 40;
    int64_t exponent = 0;
    for (const char c : number.exponent) {
        exponent = std::min(limit, exponent * 10 + (c - '0'));
    }
    if (number.exponentNegative) {
        exponent = -exponent;
    }
    const size_t firstWhole = number.whole.find_first_not_of('0');
    if (firstWhole != std::string::npos) {
        return static_cast<int64_t>(number.whole.size() - firstWhole) + exponent;
    }
    return -static_cast<int64_t>(number.fraction.find_first_not_of('0')) + exponent;
}

double valueOf(const Number& number)
{
    if (!number.hasDigits()) {
        return 0;
    }
    std::string text;
    text.reserve(number.whole.size() + number.fraction.size() + number.exponent.size() + 4);
    if (number.negative) {
        text += '-';
    }
    text += number.whole.empty() ? std::string("0") : number.whole;
    if (!number.fraction.empty()) {
        text += '.';
        text += number.fraction;
    }
    if (!number.exponent.empty()) {
        text += 'e';
        if (number.exponentNegative) {
            text += '-';
        }
        text += number.exponent;
    }

    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Clamping keeps every value finite, so sums and comparisons of
        // typed totals never meet an infinity or a NaN.
        value = decimalMagnitude(number) > 0 ? std::numeric_limits<double>::max() : 0.0;
        if (number.negative) {
            value = -value;
        }
    }
    return value;
}

}  // namespace

QString numberText(int32_t v)
{
    return QString::number(v);
}

QString numberText(float v)
{
    // float to double is exact, so the rounding still sees the float's own value.
    return fixedText(static_cast<double>(v), 7);
}

QString numberText(double v)
{
    return fixedText(v, 15);
}

double leadingValue(QStringView s)
{
    Reader reader(s, true);
    return valueOf(readNumber(reader));
}

std::optional<double> plainValue(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isIgnorable(s[begin].unicode())) {
        ++begin;
    }
    while (end > begin && isIgnorable(s[end - 1].unicode())) {
        --end;
    }
    Reader reader(s.sliced(begin, end - begin), false);
    const Number number = readNumber(reader);
    if (!number.hasDigits() || !reader.atEnd()) {
        return std::nullopt;
    }
    if (number.exponentMarker && number.exponent.empty()) {
        return std::nullopt;
    }
    return valueOf(number);
}

QString toHalfWidth(QStringView s)
{
    QString result;
    result.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= u'\uFF01' && u <= u'\uFF5E') {
            result += QChar(static_cast<char16_t>(u - 0xFEE0));
        } else if (u == u'\u3000') {
            result += QChar(u' ');
        } else {
            result += c;
        }
    }
    return result;
}

bool isNumberWord(QStringView word, double* value)
{
    const std::optional<double> number = plainValue(toHalfWidth(word));
    if (!number) {
        return false;
    }
    if (value != nullptr) {
        *value = *number;
    }
    return true;
}

}  // namespace hn
