#include "media/text_encodings.h"

#include <QSysInfo>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace hn {

namespace {

// The length of the sequence a byte leads, or 0 for a byte that leads none
// (ASCII, a continuation byte, or a byte UTF-8 never uses).
int sequenceLength(uint8_t lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuation(uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

// Code page 932's lead bytes, and the bytes that may follow one.
bool isLead(uint8_t b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrail(uint8_t b)
{
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

constexpr const char* kUtf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

} // namespace

bool isUtf8(QByteArrayView bytes, bool more)
{
    if (more) {
        // The last sequence's lead byte is among the last three bytes, with
        // only continuation bytes after it; if it announces more than are
        // there, the file holds the rest.
        const qsizetype n = bytes.size();
        for (qsizetype at = n - 1; at >= 0 && at >= n - 3; --at) {
            const auto b = static_cast<uint8_t>(bytes[at]);
            if (isContinuation(b)) continue;
            if (sequenceLength(b) > n - at) bytes.truncate(at);
            break;
        }
    }
    return bytes.isValidUtf8();
}

CodePage932Decoder::CodePage932Decoder() : converter_(iconv_open(kUtf16, "CP932")) {}

CodePage932Decoder::~CodePage932Decoder()
{
    if (valid()) iconv_close(converter_);
}

QString CodePage932Decoder::operator()(QByteArrayView bytes)
{
    // A byte or a pair of bytes gives one UTF-16 unit at most: the page has
    // nothing beyond the Basic Multilingual Plane.
    QString text(bytes.size(), Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* const begin = reinterpret_cast<char*>(text.data());
    char* out = begin;
    size_t outLeft = size_t(text.size()) * sizeof(char16_t);
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0 && iconv(converter_, &in, &inLeft, &out, &outLeft) == size_t(-1)) {
        // EINVAL is a lead byte the end cuts off, which is dropped.
        if (errno != EILSEQ) break;
        // iconv stops at a code the page lacks (a lead byte and a trail
        // byte) or at a byte that starts none; either reads as one U+FFFD.
        const auto* b = reinterpret_cast<const uint8_t*>(in);
        const size_t skipped = inLeft >= 2 && isLead(b[0]) && isTrail(b[1]) ? 2 : 1;
        in += skipped;
        inLeft -= skipped;
        const char16_t replacement = u'\uFFFD';
        std::memcpy(out, &replacement, sizeof replacement);
        out += sizeof replacement;
        outLeft -= sizeof replacement;
    }
    text.truncate(qsizetype((out - begin) / qsizetype(sizeof(char16_t))));
    return text;
}

} // namespace hn
