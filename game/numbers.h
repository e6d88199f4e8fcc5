#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace hn {

// Number texts: how a count, a time, a percentage or a total is written
// wherever the game shows or records it.
//
// There is one overload per stored type, and the caller must pass the
// variable's own type. A 32-bit float is written with at most 7 significant
// digits and a 64-bit float with at most 15; a float that slips into the
// double overload (for instance through `f / 10.0` instead of `f / 10.0f`)
// shows its binary noise, 2.4f becoming "2.40000009536743". 16-bit values
// use the integer overload, which they reach by ordinary promotion.

// Plain decimal with "-" before a negative value, no blank, no separators.
QString numberText(int32_t v);

// The shortest decimal form with at most 7 significant digits: "." as the
// point, no trailing zeros, no point for a whole value, never an exponent
// (1e-5f gives "0.00001", 16777216.0f gives "16777220"). Negative zero gives
// "0". Infinities and NaN never arise in the game; they give "inf", "-inf"
// and "nan" so that a fault is visible rather than fatal.
QString numberText(float v);

// As the float overload, with at most 15 significant digits.
QString numberText(double v);

// The number a text begins with. Spaces, tabs and line feeds are ignored
// wherever they stand, so " 1 2" reads 12; a carriage return is not among
// them and ends the number like any other character. Then come an optional
// sign, ASCII digits, an optional "." with digits, and an optional exponent
// (E, e, D or d, optional sign, digits), each read as far as it goes. The
// result is 0 when no mantissa digit was read; full-width digits are not
// digits. A value too large for a double is clamped to the largest finite
// double of its sign and a value too small becomes 0, so the result is
// always finite. Runs in time linear in the length of the text.
double leadingValue(QStringView s);

// The value of a text that is, as a whole, one decimal number: an optional
// sign, digits with an optional "." and fraction ("5." and ".5" count, "."
// alone does not), and an optional complete exponent (E, e, D or d, optional
// sign, at least one digit). Spaces, tabs and line feeds may surround it but
// not stand inside it. Every text accepted here has the same leadingValue(),
// which is the value returned.
std::optional<double> plainValue(QStringView s);

// Full-width forms U+FF01..U+FF5E become ASCII U+0021..U+007E and the
// ideographic space U+3000 becomes a space; every other character, the
// half-width katakana among them, stays as it is.
QString toHalfWidth(QStringView s);

// Whether a drawn word counts as a number for flash arithmetic: its
// half-width form must have a plain value. When it does, *value (if value is
// not null) receives that number; otherwise *value is left untouched.
bool isNumberWord(QStringView word, double* value);

}  // namespace hn
