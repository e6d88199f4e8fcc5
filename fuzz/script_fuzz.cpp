// Feeds arbitrary lines to the scenario script's word splitter. A line either
// splits or is refused with a reason; every word it gives, written back in the
// script's own quoting, splits again into exactly that word.

#include "tools/scenario/script.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

// The text, quoted, read back as the one quoted word it must be.
void roundTrip(const QString& text)
{
    QString why;
    const auto back = hn::scenario::splitLine(hn::scenario::quote(text), &why);
    check(back && back->size() == 1 && (*back)[0].quoted && (*back)[0].text == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As UTF-16 too, so that lone surrogates and controls reach the splitter
    // exactly as a QString can hold them.
    const QString utf8 = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), data, size / 2 * 2);
    for (const QString& line : {utf8, utf16}) {
        QString why;
        const auto words = hn::scenario::splitLine(line, &why);
        if (!words) {
            check(!why.isEmpty());
        } else {
            for (const hn::scenario::Word& w : *words) {
                check(w.quoted || !w.text.isEmpty());
                roundTrip(w.text);
            }
        }
        roundTrip(line);
    }
    return 0;
}
