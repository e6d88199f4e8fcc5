/*
 * Tests the text and number helpers. numberText writes integers exactly, and writes floats and
 * doubles as plain decimals with no exponent, rounded to at most 7 or 15 significant digits.
 * leadingValue reads a number from the start of a text, skipping blanks even inside it, and gives
 * 0 when nothing is there. plainValue accepts only a text that is wholly one number. toHalfWidth
 * maps full-width forms to ASCII, and isNumberWord reads such a word with plainValue. The small
 * helpers at the top turn results into std::string, so failures print readable text and the digits
 * can be counted.
 */
#include "game/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace hn {
namespace {

// This is the value that leadingValue and plainValue give for an exponent too large for a double,
// such as 1e400; it is negated for -1e400.
constexpr double kMax = std::numeric_limits<double>::max();

std::string utf8(QStringView s)
{
    return s.toString().toStdString();
}

// With no format or precision, std::to_chars gives the shortest text that reads back to exactly v.
// That text may use an exponent, for example "1e-05", so the sweep cuts it at 'e' before counting
// its digits.
template <typename T> std::string shortest(T v)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, written.ptr);
}

// Counts the digits from the first to the last non-zero one, which is what
// "significant digits" means for a text without an exponent.
int significantDigits(const std::string& text)
{
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    // Leading and trailing zeros do not count, on either side of the point. For example "0.00100"
    // gives digits "000100": first is 3 and last is 3, so the count is 1. A text with no non-zero
    // digit gives 0.
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return 0;
    }
    // Zeros between the first and last non-zero digits count. For example "1203.333" gives
    // "1203333", so the count is 6 - 0 + 1 = 7.
    return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

TEST(NumberText, Integers)
{
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-5, "-5"},
        {std::numeric_limits<int32_t>::max(), "2147483647"},
        {std::numeric_limits<int32_t>::min(), "-2147483648"},
    };
    for (const auto& c : cases) {
        // Integers are written in full, with no digit limit, so both int32_t extremes come out
        // exactly.
        EXPECT_EQ(utf8(numberText(c.value)), c.text);
    }

    // 16-bit fields reach the integer overload, never a floating one.
    const int16_t highest = 32767;
    const int16_t lowest = -32768;
    EXPECT_EQ(utf8(numberText(highest)), "32767");
    EXPECT_EQ(utf8(numberText(lowest)), "-32768");
}

TEST(NumberText, Floats)
{
    // 800 / 100 * 3 is integer arithmetic (8 * 3 = 24), so this is 24 / 10.0f, the float nearest
    // 2.4. As a double it shows 2.40000009536743 (see below), but the float overload writes "2.4".
    const float percentage = float(800 / 100 * 3) / 10.0f;
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {9.0f, "9"},
        {71.4f, "71.4"},
        {percentage, "2.4"},
        {-11.1f, "-11.1"},
        {111.1f, "111.1"},
        {0.5f, "0.5"},
        {3610.0f / 3, "1203.333"},
        {2.0f / 3, "0.6666667"},
        {0.1f + 0.2f, "0.3"},
        {99999.99609375f, "100000"}, // Rounding carries into a new decade.
        {1e-5f, "0.00001"},
        {-1.5e-7f, "-0.00000015"},
        {32767.0f, "32767"},
        {2147483647.0f, "2147484000"},
        {16777217.0f, "16777220"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    // Each float case keeps at most 7 significant digits and pads with zeros instead of an
    // exponent. 16777217.0f is stored as 16777216 and written as 16777220. 2147483647.0f becomes
    // 2147483648 and is written as 2147484000. -0.0f loses its sign.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8(numberText(c.value)), c.text);
    }
    // The smallest float denormal, about 1.401298e-45, needs 44 zeros after the point before its 7
    // digits.
    EXPECT_EQ(utf8(numberText(std::numeric_limits<float>::denorm_min())), "0." + std::string(44, '0') + "1401298");
    // The largest float, about 3.4028235e38, rounds to 7 digits, 3402823, followed by 32 zeros,
    // which makes 39 digits before the point.
    EXPECT_EQ(utf8(numberText(std::numeric_limits<float>::max())), "3402823" + std::string(32, '0'));
}

TEST(NumberText, DoublesAndTheCostOfPromotion)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {9.0, "9"},
        {71.4, "71.4"},
        {0.1 + 0.2, "0.3"},
        {3610.0 / 3, "1203.33333333333"},
        {2.0 / 3, "0.666666666666667"},
        {-11.1, "-11.1"},
        {2147483647.0, "2147483647"},
        {1e-5, "0.00001"},
        {1e21, "1000000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {-0.0, "0"},
        // The same 32-bit value written as a double shows its binary noise,
        // which is why a float must never reach this overload.
        {static_cast<double>(71.4f), "71.4000015258789"},
        {static_cast<double>(2.4f), "2.40000009536743"},
    };
    // Doubles keep at most 15 significant digits. For example 3610 / 3 gives 4 + 11 digits,
    // "1203.33333333333", and 123456789012345678 rounds to 123456789012346000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8(numberText(c.value)), c.text);
    }
    // The largest double, 1.79769313486232e308, gives 15 digits and 294 zeros, 309 digits in all.
    EXPECT_EQ(utf8(numberText(kMax)), "179769313486232" + std::string(294, '0'));
    // The smallest double denormal, about 4.94065645841247e-324, needs 323 zeros after the point
    // before its 15 digits.
    EXPECT_EQ(utf8(numberText(std::numeric_limits<double>::denorm_min())),
              "0." + std::string(323, '0') + "494065645841247");
}

// Over values spread across the whole finite range, the text has no exponent,
// keeps to the digit limit, is the nearest text within that limit, gives back
// the exact value whenever a short enough form exists, and mirrors negatives.
template <typename T, typename Bits> void checkSweep(int limit, Bits step)
{
    // Half a unit in the last allowed digit, plus room for reading the text back.
    const double tolerance = 0.5 * std::pow(10.0, 1 - limit) + 4 * std::numeric_limits<double>::epsilon();
    // This is the bit pattern of the largest finite value. Positive IEEE values sort in the same
    // order as their bit patterns, so counting bits up from 1, the smallest denormal, walks the
    // finite range in increasing order.
    const Bits last = [] {
        const T highest = std::numeric_limits<T>::max();
        Bits bits;
        std::memcpy(&bits, &highest, sizeof bits);
        return bits;
    }();
    // The loop stops at last - step, so bits never passes the largest finite value or overflows,
    // and infinity and NaN are never tested.
    for (Bits bits = 1; bits <= last - step; bits += step) {
        T value;
        std::memcpy(&value, &bits, sizeof value);
        const std::string text = utf8(numberText(value));
        SCOPED_TRACE(shortest(value) + " -> " + text);

        // Only digits and a point may appear: no sign for these positive values, no exponent and
        // no spaces.
        ASSERT_EQ(text.find_first_not_of("0123456789."), std::string::npos);
        ASSERT_LE(significantDigits(text), limit);
        ASSERT_EQ(utf8(numberText(-value)), "-" + text);

        double read = 0;
        std::from_chars(text.data(), text.data() + text.size(), read);
        // This is a relative bound. For floats (limit 7) it is about 5e-7 of the value, so the
        // text must be the nearest 7-digit decimal, not just any nearby number.
        ASSERT_LE(std::abs(read - static_cast<double>(value)), tolerance * static_cast<double>(value));

        const std::string exact = shortest(value);
        // When the shortest exact form already fits the limit, the rounded text must read back to
        // the identical T value, not merely a close one.
        if (significantDigits(exact.substr(0, exact.find('e'))) <= limit) {
            T back = 0;
            std::from_chars(text.data(), text.data() + text.size(), back);
            ASSERT_EQ(back, value);
        }
    }
}

TEST(NumberText, FloatSweep)
{
    // A step of 40009 over the float bit patterns up to 0x7F7FFFFF visits about 53,000 values.
    checkSweep<float, uint32_t>(7, 40009);
}

TEST(NumberText, DoubleSweep)
{
    // Dividing the largest finite double's bits by 50021 gives a step that visits about 50,000
    // values across the range.
    checkSweep<double, uint64_t>(15, uint64_t{0x7FEFFFFFFFFFFFFF} / 50021);
}

TEST(LeadingValue, Table)
{
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"", 0},
        {u" 1 2", 12},
        {u"1D2", 100},
        {u"1d2", 100},
        {u"1e2", 100},
        {u"1E-2", 0.01},
        {u"-.5E1", -5},
        {u"3a", 3},
        {u"1e", 1},
        {u"1e+", 1},
        {u"+", 0},
        {u"-", 0},
        {u".", 0},
        {u".e5", 0},
        {u"5.", 5},
        {u".5", 0.5},
        {u"007", 7},
        {u"0.1", 0.1},
        {u"a5", 0},
        {u"+-5", 0},
        {u"1.2.3", 1.2},
        {u"1e2e3", 100},
        {u"1,000", 1},
        {u"0x10", 0},
        {u"\t\n-\n1\t2 . 5", -12.5},
        {u"1 e - 2", 0.01},
        {u"12\r3", 12}, // A carriage return ends the number like any letter.
        {u"\r\n5", 0},
        {u"\uFF11", 0}, // Full-width digits are not digits.
        {u"2\uFF11", 2},
        {u"\u30005", 0}, // Nor is the ideographic space a blank.
        {u"\u30FB12", 0},
        {u"1e-400", 0},
        {u"1e400", kMax},
        {u"-1e400", -kMax},
        {u"0e999999999999999999999", 0},
        {u"1e999999999999999999999", kMax},
        {u"1e-999999999999999999999", 0},
    };
    // Per the table, spaces, tabs and newlines are skipped anywhere, even between digits and
    // inside the exponent. Any other character ends the number and keeps what came before it. An
    // exponent marker with no digits is ignored, and a result too large clamps to ±kMax while one
    // too small gives 0.
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(leadingValue(text), c.value);
    }
}

TEST(LeadingValue, SingleCharacters)
{
    // All 65536 UTF-16 code units are tried alone, lone surrogates included. Only the ten ASCII
    // digits give a value.
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QChar c(static_cast<char16_t>(u));
        const double expected = (u >= '0' && u <= '9') ? u - '0' : 0;
        ASSERT_EQ(leadingValue(QStringView(&c, 1)), expected) << "U+" << std::hex << u;
    }
}

TEST(LeadingValue, LongTexts)
{
    // 1 << 20 is 1048576 characters, so these cases check that very long input is still read
    // correctly and clamps as expected.
    const qsizetype n = 1 << 20;
    EXPECT_EQ(leadingValue(QString(n, u'1')), kMax);
    EXPECT_EQ(leadingValue(QString(n, u'0') + QStringLiteral("5")), 5);
    EXPECT_EQ(leadingValue(QString(n, u' ') + QStringLiteral("-5")), -5);
    const QString tiny = QStringLiteral("0.") + QString(n, u'0') + QStringLiteral("1");
    // A one after 1048576 zeros is 1e-1048577, far below the smallest double, so the result is 0.
    EXPECT_EQ(leadingValue(tiny), 0);
    // The exponent 1048577 brings the same digits back to exactly 1. This shows the digits are not
    // rounded to zero before the exponent is applied.
    EXPECT_EQ(leadingValue(tiny + QStringLiteral("e") + QString::number(n + 1)), 1);
    // 1048576 nines is about 10^1048576, and e-(n - 2) scales that down to 10^2, giving 100.
    EXPECT_EQ(leadingValue(QString(n, u'9') + QStringLiteral("e-") + QString::number(n - 2)), 100);
    EXPECT_EQ(leadingValue(QStringLiteral("1e") + QString(n, u'9')), kMax);
}

TEST(PlainValue, Table)
{
    const struct {
        const char16_t* text;
        std::optional<double> value;
    } cases[] = {
        {u"0", 0},
        {u"5", 5},
        {u" 5 ", 5},
        {u"\t12\n", 12},
        {u"+5", 5},
        {u"-5", -5},
        {u"5.", 5},
        {u".5", 0.5},
        {u"-1.25", -1.25},
        {u"1e5", 1e5},
        {u"1D-2", 0.01},
        {u"2.5E+1", 25},
        {u"1e400", kMax},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u".", std::nullopt},
        {u"+.", std::nullopt},
        {u"-", std::nullopt},
        {u"e5", std::nullopt},
        {u"1e", std::nullopt},
        {u"1e+", std::nullopt},
        {u"1 2", std::nullopt},
        {u"- 5", std::nullopt},
        {u"1 e2", std::nullopt},
        {u"3a", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"1,000", std::nullopt},
        {u"0x1A", std::nullopt},
        {u"12\r", std::nullopt},
        {u"\uFF11\uFF12", std::nullopt},
        {u"\u30005", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(utf8(text));
        // Unlike leadingValue, blanks are allowed only at the ends. A blank inside the number, a
        // trailing letter or a bare exponent gives nullopt.
        const std::optional<double> value = plainValue(text);
        EXPECT_EQ(value, c.value);
        if (value) {
            // Whatever reads as a number as a whole adds that same number.
            EXPECT_EQ(leadingValue(text), *value);
        }
    }
}

TEST(HalfWidth, Table)
{
    const struct {
        const char16_t* text;
        const char16_t* half;
    } cases[] = {
        {u"", u""},
        {u"\uFF11\uFF12\uFF13", u"123"},
        {u"\uFF0D\uFF11\uFF0E\uFF15\uFF25\uFF0B\uFF12", u"-1.5E+2"},
        {u"\uFF44\uFF24", u"dD"},
        {u"\u3000", u" "},
        {u"\uFF01\uFF5E", u"!~"},
        // Just outside the full-width range, and a half-width kana.
        {u"\uFF00\uFF5F\uFF71", u"\uFF00\uFF5F\uFF71"},
        {u"a\uFF11\u3042\u6F22 ", u"a1\u3042\u6F22 "},
        {u"\U0001F600", u"\U0001F600"},
    };
    // Per the table, U+FF01 to U+FF5E map down by 0xFEE0 (so U+FF11 becomes '1') and U+3000
    // becomes a space. Everything else is kept unchanged, including code points just outside that
    // range and a surrogate pair.
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(utf8(text));
        EXPECT_EQ(toHalfWidth(text), QString::fromUtf16(c.half));
    }
}

TEST(NumberWord, Table)
{
    const struct {
        const char16_t* word;
        bool number;
        double value;
    } cases[] = {
        {u"\uFF11\uFF12", true, 12},
        {u"3", true, 3},
        {u"\uFF0D\uFF15", true, -5},
        {u"\u3000\uFF11\uFF12\u3000", true, 12},
        {u"\uFF11\uFF0E\uFF15", true, 1.5},
        {u"\uFF11\uFF25\uFF12", true, 100},
        {u"\uFF11\uFF44\uFF12", true, 100},
        {u"1\uFF12", true, 12},
        {u"", false, 0},
        {u"\u308A\u3093\u3054", false, 0},
        {u"\uFF11\uFF12\u500B", false, 0},
        {u"\uFF11\u3000\uFF12", false, 0},
        {u"\uFF0E", false, 0},
    };
    for (const auto& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        SCOPED_TRACE(utf8(word));
        // The -99 sentinel shows that value is written only when the word is a number, and left
        // untouched otherwise.
        double value = -99;
        EXPECT_EQ(isNumberWord(word, &value), c.number);
        EXPECT_EQ(value, c.number ? c.value : -99);
        // Passing nullptr for the value must give the same answer without writing anything.
        EXPECT_EQ(isNumberWord(word, nullptr), c.number);
    }
}

} // namespace
} // namespace hn
