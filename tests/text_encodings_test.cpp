// The word-list reader's UTF-8 check and code page 932 decoding, which
// libraries do now, measured equal to what did them before: the reader's own
// UTF-8 check (kept below as the reference) and Qt Core5Compat's codec, which
// the program no longer links but the tests still do.

#include "media/text_encodings.h"

#include <QTextCodec>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

namespace hn {
namespace {

// The reader's hand-written check, as it was before the switch.
bool referenceIsUtf8(QByteArrayView bytes, bool more)
{
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uint8_t lead = b[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uint32_t code = 0, least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        const qsizetype available = std::min<qsizetype>(length, n - i);
        for (qsizetype k = 1; k < available; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (b[i + k] & 0x3F);
        }
        if (available < length) return more;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Counts the byte strings on which the two checks disagree, with the file
// going on after them and ending there; prints the first few.
struct Utf8Comparison {
    long compared = 0;
    long differing = 0;
    void operator()(QByteArrayView bytes)
    {
        for (const bool more : {false, true}) {
            ++compared;
            if (isUtf8(bytes, more) == referenceIsUtf8(bytes, more)) continue;
            if (++differing <= 5)
                ADD_FAILURE() << bytes.toByteArray().toHex(' ').toStdString() << (more ? " (more follows)" : "");
        }
    }
};

TEST(TextEncodings, TheUtf8CheckIsTheReadersOwnOnEveryShortSequence)
{
    Utf8Comparison compare;
    unsigned char b[8] = {};
    const auto view = [&](int n) { return QByteArrayView(reinterpret_cast<const char*>(b), n); };
    compare(view(0));
    // Every string of one, two and three bytes (three only from a byte that
    // starts no ASCII character: after ASCII it is a shorter string again).
    for (int x = 0; x < 256; ++x) {
        b[0] = uint8_t(x);
        compare(view(1));
        for (int y = 0; y < 256; ++y) {
            b[1] = uint8_t(y);
            compare(view(2));
            if (x < 0x80) continue;
            for (int z = 0; z < 256; ++z) {
                b[2] = uint8_t(z);
                compare(view(3));
            }
        }
    }
    // Four bytes from every byte that can lead four, with every second byte
    // and the bytes that decide the rest; the same after an ASCII byte.
    static const uint8_t kDeciding[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                        0xA0, 0xBF, 0xC0, 0xC2, 0xE0, 0xF0, 0xFF};
    for (int lead = 0xE0; lead <= 0xFF; ++lead)
        for (int second = 0; second < 256; ++second)
            for (uint8_t third : kDeciding)
                for (uint8_t fourth : kDeciding) {
                    b[0] = uint8_t(lead), b[1] = uint8_t(second), b[2] = third, b[3] = fourth;
                    compare(view(4));
                    b[0] = 'a', b[1] = uint8_t(lead), b[2] = uint8_t(second), b[3] = third, b[4] = fourth;
                    compare(view(5));
                }
    // Longer strings of the bytes that matter, at random.
    static const uint8_t kBytes[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                     0xDF, 0xE0, 0xE1, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF};
    std::mt19937 random(932);
    for (int i = 0; i < 1'000'000; ++i) {
        const int n = 1 + int(random() % 8);
        for (int k = 0; k < n; ++k)
            b[k] = kBytes[random() % std::size(kBytes)];
        compare(view(n));
    }
    EXPECT_EQ(compare.differing, 0) << "of " << compare.compared;
}

TEST(TextEncodings, TheUtf8CheckTakesASequenceCutAtTheEndOnlyWhenMoreFollows)
{
    const QByteArray text = QStringLiteral(u"あいう😀").toUtf8();
    for (qsizetype cut = 1; cut <= text.size(); ++cut) {
        const bool whole = cut % 3 == 0 && cut <= 9;
        SCOPED_TRACE(cut);
        EXPECT_TRUE(isUtf8(text.first(cut), true));
        EXPECT_EQ(isUtf8(text.first(cut), false), whole || cut == text.size());
    }
    // A lead byte no sequence may start, or a continuation byte too many, is
    // no cut: more to come does not mend it.
    EXPECT_FALSE(isUtf8("a\xC0", true));
    EXPECT_FALSE(isUtf8("a\xF5\x80", true));
    EXPECT_FALSE(isUtf8("\xE3\x81\x82\x80", true));
    EXPECT_FALSE(isUtf8("\xED\xA0\x80", true)); // a surrogate, whole
}

QString decodedByQt(QTextCodec& codec, const QByteArray& bytes)
{
    return codec.toUnicode(bytes.constData(), int(bytes.size()));
}

TEST(TextEncodings, CodePage932ThroughIconvIsQtsCodecOnAllOfItsCodes)
{
    QTextCodec* qt = QTextCodec::codecForName("windows-31j");
    ASSERT_NE(qt, nullptr);
    CodePage932Decoder iconv;
    ASSERT_TRUE(iconv.valid());
    // Every pair of a lead byte and a trail byte, and the half-width katakana:
    // 60 × 188 + 63 codes, mapped or not.
    int codes = 0, mapped = 0, differing = 0;
    const auto compare = [&](const QByteArray& code) {
        ++codes;
        const QString expected = decodedByQt(*qt, code);
        mapped += expected != QStringLiteral(u"\uFFFD");
        const QString got = iconv(code);
        if (got != expected && ++differing <= 5)
            ADD_FAILURE() << code.toHex(' ').toStdString() << ": "
                          << QByteArray::fromRawData(reinterpret_cast<const char*>(got.utf16()), got.size() * 2)
                                 .toHex(' ')
                                 .toStdString();
    };
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead == 0xA0) lead = 0xE0;
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F) compare(QByteArray(1, char(lead)) + char(trail));
    }
    for (int single = 0xA1; single <= 0xDF; ++single)
        compare(QByteArray(1, char(single)));
    EXPECT_EQ(codes, 11'343);
    EXPECT_EQ(mapped, 9'667);
    EXPECT_EQ(differing, 0);
}

TEST(TextEncodings, CodePage932ThroughIconvReadsBrokenBytesAsQtsCodecDid)
{
    QTextCodec* qt = QTextCodec::codecForName("windows-31j");
    ASSERT_NE(qt, nullptr);
    CodePage932Decoder iconv;
    // Every byte, alone and before every byte, between two words: a lead byte
    // without a trail byte, a byte the page lacks, a lead byte the end cuts off.
    // Qt's codec alone maps three control codes otherwise than Microsoft's
    // table (0x1A to U+001C, 0x1C to U+007F, 0x7F to U+001A); iconv reads
    // them as themselves, as the reader does in UTF-8 and ASCII.
    const auto expected = [&](const QByteArray& bytes) {
        QString text = decodedByQt(*qt, bytes);
        for (QChar& c : text) {
            if (c == u'\x1C')
                c = u'\x1A';
            else if (c == u'\x7F')
                c = u'\x1C';
            else if (c == u'\x1A')
                c = u'\x7F';
        }
        return text;
    };
    int differing = 0;
    for (int first = 0; first < 256; ++first)
        for (int second = -1; second < 256; ++second) {
            QByteArray bytes = "\x82\xa0" + QByteArray(1, char(first));
            if (second >= 0) bytes += char(second);
            for (const QByteArray& line : {bytes, bytes + "\x82\xa2"}) {
                const QString got = iconv(line);
                if (got != expected(line) && ++differing <= 5) ADD_FAILURE() << line.toHex(' ').toStdString();
            }
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(iconv(QByteArray()), QString());
    EXPECT_EQ(iconv("\x82\xa0\x81"), QStringLiteral(u"あ"));
    EXPECT_EQ(iconv("\xa0\xfd\xfe\xff"), QStringLiteral(u"\uFFFD\uFFFD\uFFFD\uFFFD"));
    EXPECT_EQ(iconv("\x81\x60\x87\x90\xf0\x40"), QStringLiteral(u"\uFF5E\u2252\uE000"));
}

} // namespace
} // namespace hn
