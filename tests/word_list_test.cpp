// Reading a word list: which lines are words, the encodings, and how much of a
// file is read.

#include "game/game.h"
#include "sources/word_list_reader.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace hn {
namespace {

QByteArray sjis(const char* hex)
{
    return QByteArray::fromHex(hex);
}

TEST(WordList, LinesBecomeWordsAfterTheirSpacesAreTrimmed)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList words;
    };
    const Case cases[] = {
        {"CR LF, LF and a last line without an end", "a\r\nb\nc", {"a", "b", "c"}},
        {"empty lines are dropped, a line of spaces is the empty word", "a\r\n\r\n\n   \r\nb\n", {"a", "", "b"}},
        {"comments after spaces; a marker after a word is text", "// x\n   //y\na // b\n/ /z\n", {"a // b", "/ /z"}},
        {"the ideographic space trims and indents comments",
         "\xE3\x80\x80\xE3\x81\x82 \xE3\x80\x80\n\xE3\x80\x80//\xE6\xB3\xA8\n",
         {u8"あ"}},
        {"full-width slashes are no marker", "\xEF\xBC\x8F\xEF\xBC\x8F\n", {u8"／／"}},
        {"tabs are not spaces", "\ta\t\n", {"\ta\t"}},
        {"a byte order mark is not part of the first word", "\xEF\xBB\xBF  x\n", {"x"}},
        {"a byte order mark alone is an empty line", "\xEF\xBB\xBF\r\ny", {"y"}},
        {"code page 932: its own characters and half-width katakana",
         sjis("8160 0d0a 8740 0d0a fa40 0d0a b1b2 0d0a 8140 8c8e 0d0a"),
         {u8"～", u8"①", u8"ⅰ", u8"ｱｲ", u8"月"}},
        {"a 0x5C trail byte is no path separator in code page 932", sjis("955c 0a"), {u8"表"}},
        {"an empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QStringList> words = readWordList(c.bytes);
        ASSERT_TRUE(words);
        EXPECT_EQ(*words, c.words);
    }
}

// Serves `size` bytes made by `make` (or endless ones), failing with a read
// error once `failAt` bytes have been served, and counts what it served.
class TestStream : public InputStream {
public:
    std::function<char(qint64)> make;
    qint64 size = -1; // -1: never ends
    qint64 failAt = -1;
    qint64 served = 0;

    qint64 read(char* data, qint64 max) override
    {
        if (failAt >= 0 && served >= failAt) return -1;
        qint64 n = max;
        if (size >= 0) n = std::min(n, size - served);
        if (failAt >= 0) n = std::min(n, failAt - served);
        for (qint64 i = 0; i < n; ++i)
            data[i] = make(served + i);
        served += n;
        return n;
    }
};

TEST(WordList, ReadingStopsAtTheHundredthWordAndNeverHoldsAWholeHugeFile)
{
    // Endless lines of "x": the reader returns its hundred words having read
    // little more than the 64 KiB it looks at to tell the encoding.
    TestStream endless;
    endless.make = [](qint64 i) { return i % 2 ? '\n' : 'x'; };
    const std::optional<QStringList> words = readWordList(endless);
    ASSERT_TRUE(words);
    EXPECT_EQ(words->size(), 100);
    EXPECT_LE(endless.served, 192 * 1024);

    // One endless line is no word list.
    TestStream oneLine;
    oneLine.make = [](qint64) { return 'x'; };
    EXPECT_FALSE(readWordList(oneLine));
    EXPECT_LE(oneLine.served, 192 * 1024);
}

TEST(WordList, ARecognisableEncodingIsChosenFromTheStartOfTheFile)
{
    // UTF-8 Japanese beyond the first 64 KiB still reads as UTF-8, even with a
    // multi-byte character cut by the 64 KiB mark.
    QByteArray utf8;
    while (utf8.size() < 65500)
        utf8 += "//" + QByteArray(97, 'a') + '\n';
    utf8 += "//" + QByteArray(30, 'b') + '\n';
    ASSERT_EQ(utf8.size(), 65533);
    utf8 += "//\xE3\x81\x82\n\xE3\x81\x84\n";
    EXPECT_EQ(readWordList(utf8), QStringList({u8"い"}));

    // Code page 932 after an ASCII start is still told apart.
    QByteArray shortStart = "// ascii\n" + sjis("82a0 0a");
    EXPECT_EQ(readWordList(shortStart), QStringList({u8"あ"}));
}

TEST(WordList, AReadErrorFailsTheWholeList)
{
    struct Case {
        qint64 failAt;
        char (*make)(qint64);
    };
    const Case cases[] = {
        {0, [](qint64 i) { return i % 4 == 3 ? '\n' : 'w'; }},
        {300, [](qint64 i) { return i % 4 == 3 ? '\n' : 'w'; }},
        // Past the part read to tell the encoding, among comment lines.
        {70000, [](qint64 i) { return i % 100 == 99 ? '\n' : '/'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        TestStream broken;
        broken.make = c.make;
        broken.size = 1 << 20;
        broken.failAt = c.failAt;
        EXPECT_FALSE(readWordList(broken));
        broken.served = 0;
        broken.failAt = -1;
        EXPECT_TRUE(readWordList(broken));
    }
}

// A word list whose file breaks off with a read error after a few words.
class BreakingFiles : public TextFileReader {
public:
    std::unique_ptr<InputStream> open(const QString&) override
    {
        auto s = std::make_unique<TestStream>();
        const QByteArray text = "one\ntwo\nthree\n";
        s->make = [text](qint64 i) { return text[i % text.size()]; };
        s->failAt = text.size();
        return s;
    }
};

TEST(WordListFile, AReadErrorHalfwayLeavesTheBuiltInWordsAlone)
{
    scenario::Runner r;
    Game& g = *r.game;
    const auto builtin = g.state.Kotoba;
    BreakingFiles breaking;
    g.services.textFiles = &breaking;
    g.windows.main.txtPath.setText(QStringLiteral("list.txt"));
    g.windows.main.chk1.setValue(1);
    EXPECT_EQ(g.windows.main.lblKekka.caption(), QStringLiteral("言葉のリストが読込めませんでした"));
    EXPECT_TRUE(g.windows.main.fra7.visible());
    EXPECT_FALSE(g.state.test.Swithlst);
    EXPECT_EQ(g.state.Kotoba, builtin);
}

} // namespace
} // namespace hn
