#pragma once
// The two encodings a word list without a byte order mark may be in, told
// apart and decoded by libraries: Qt's UTF-8 check, and glibc's iconv for
// code page 932 (Shift_JIS as Windows writes it). Both were measured equal to
// what the reader did before (tests/text_encodings_test.cpp): the UTF-8 check
// to its own hand-written one, the decoding to Qt Core5Compat's codec on all
// 11,343 codes of the code page.

#include <QByteArrayView>
#include <QString>

#include <iconv.h>

namespace hn {

// Whether the bytes are well-formed UTF-8: no stray continuation bytes, no
// overlong forms, no surrogates, nothing beyond U+10FFFF. A sequence cut off
// at the end counts as well-formed when `more` says the bytes go on: its lead
// byte and the continuation bytes it has are enough, as they were in the
// reader's own check.
bool isUtf8(QByteArrayView bytes, bool more);

// Decodes code page 932 with the NEC and IBM extensions and Microsoft's
// mappings (0x8160 is U+FF5E, not U+301C), the user-defined area to U+E000
// onwards, a line at a time. A code the page lacks reads as one U+FFFD; a
// lead byte without a trail byte as U+FFFD, and the byte after it as itself;
// a lead byte the end cuts off is dropped.
class CodePage932Decoder {
public:
    CodePage932Decoder();
    ~CodePage932Decoder();
    CodePage932Decoder(const CodePage932Decoder&) = delete;
    CodePage932Decoder& operator=(const CodePage932Decoder&) = delete;

    // False when the C library has no converter for code page 932.
    bool valid() const { return converter_ != iconv_t(-1); }
    QString operator()(QByteArrayView bytes);

private:
    iconv_t converter_;
};

} // namespace hn
