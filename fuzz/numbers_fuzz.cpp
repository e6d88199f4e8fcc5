// Feeds arbitrary text to the number readers and writers: none may crash,
// and a text accepted as a plain number must read the same both ways.

#include "game/numbers.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const double val = hn::leadingValue(text);
    if (!std::isfinite(val)) std::abort();
    if (auto plain = hn::plainValue(text); plain && *plain != val) std::abort();
    double word = 0;
    hn::isNumberWord(text, &word);
    (void)hn::toHalfWidth(text);
    // The writers, fed with the bytes as numbers of each stored type.
    if (size >= sizeof(double)) {
        double d;
        float f;
        int32_t i;
        std::memcpy(&d, data, sizeof d);
        std::memcpy(&f, data, sizeof f);
        std::memcpy(&i, data, sizeof i);
        (void)hn::numberText(d);
        (void)hn::numberText(f);
        (void)hn::numberText(i);
    }
    return 0;
}
