// Reading a word list: which lines are words, the encodings, long lines, and
// how much of a file is read.

#include "forms/player.h"
#include "game/game.h"
#include "media/word_list_reader.h"
#include "tools/scenario/runner.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace hn {
namespace {

QByteArray sjis(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Bytes of a literal that may hold NULs.
template <size_t N> QByteArray raw(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

// A text in UTF-16 of the given byte order, after its byte order mark.
QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += littleEndian ? QByteArray{&low, 1} + high : QByteArray{&high, 1} + low;
    }
    return bytes;
}

// A table of files and the words each must give.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    QStringList words;
};

template <size_t N> void expectWords(const ReadCase (&cases)[N])
{
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readWordList(c.bytes), c.words);
    }
}

QString fixturePath(const char* name)
{
    return QStringLiteral(TESTS_DIR "/fixtures/words/") + QString::fromUtf8(name);
}

TEST(WordList, LinesBecomeWordsAfterTheirSpacesAreTrimmed)
{
    const ReadCase cases[] = {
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
        // NUL and CR cannot be seen on the board: a word keeps its visible
        // characters, and a line of nothing else is no word at all.
        {"NUL and a bare CR are dropped from a word", raw("a\0b\nc\rd\r\n"), {"ab", "cd"}},
        {"a line of NULs and CRs alone is an empty line", raw("\0\n\r\r\n\0\r\0\r\nz"), {"z"}},
        {"spaces around a NUL still make a line of spaces", raw(" \0 \n"), {""}},
    };
    expectWords(cases);
}

// Serves `size` bytes that repeat `pattern` (or endless ones), failing with a
// read error once `failAt` bytes have been served, and counts what it served.
class TestStream : public InputStream {
public:
    QByteArray pattern;
    qint64 size = -1; // -1: never ends
    qint64 failAt = -1;
    qint64 served = 0;

    qint64 read(char* data, qint64 max) override
    {
        if (failAt >= 0 && served >= failAt) return -1;
        qint64 n = max;
        if (size >= 0) n = std::min(n, size - served);
        if (failAt >= 0) n = std::min(n, failAt - served);
        for (qint64 i = 0; i < n;) {
            const qint64 at = (served + i) % pattern.size();
            const qint64 run = std::min(n - i, pattern.size() - at);
            std::memcpy(data + i, pattern.constData() + at, size_t(run));
            i += run;
        }
        served += n;
        return n;
    }
};

TEST(WordList, ReadingStopsAtTheHundredthWordOrTheReadingLimit)
{
    // Endless lines of "x": the reader returns its hundred words having read
    // one chunk.
    TestStream endless;
    endless.pattern = "x\n";
    const std::optional<QStringList> words = readWordList(endless);
    ASSERT_TRUE(words);
    EXPECT_EQ(words->size(), 100);
    EXPECT_LE(endless.served, 64 * 1024);

    // One endless line is passed over up to the limit, and is no word.
    TestStream oneLine;
    oneLine.pattern = QByteArray(4096, 'x');
    EXPECT_EQ(readWordList(oneLine), QStringList());
    EXPECT_EQ(oneLine.served, kMaxWordListBytes);
}

TEST(WordList, TheEncodingComesFromAByteOrderMarkOrTheFirstByteOutsideAscii)
{
    QByteArray asciiStart; // more than 64 KiB of comments
    while (asciiStart.size() < 65500)
        asciiStart += "//" + QByteArray(97, 'a') + '\n';
    asciiStart += "//" + QByteArray(30, 'b') + '\n';
    ASSERT_EQ(asciiStart.size(), 65533);

    const ReadCase cases[] = {
        {"UTF-16 LE with its mark", utf16(QStringLiteral("// 注\r\nねこ\r\n\0い\r\nx"), true), {u8"ねこ", u8"い", "x"}},
        {"UTF-16 BE with its mark", utf16(QStringLiteral("ねこ\nいぬ\n"), false), {u8"ねこ", u8"いぬ"}},
        {"UTF-8 after 64 KiB of ASCII, a character cut by the 64 KiB mark",
         asciiStart + "//\xE3\x81\x82\n\xE3\x81\x84\n",
         {u8"い"}},
        {"Shift_JIS after 64 KiB of ASCII", asciiStart + sjis("82a0 0d0a 8c8e 0d0a"), {u8"あ", u8"月"}},
        {"Shift_JIS after a short ASCII start", "// ascii\n" + sjis("82a0 0a"), {u8"あ"}},
        {"ASCII lines read alike before and after the choice",
         "a\\~\n" + sjis("82a0 0a") + "b\\~\n",
         {"a\\~", u8"あ", "b\\~"}},
        {"UTF-8 judged from its first character on, not from the line's start", "abc \xE3\x81\x82\n", {u8"abc あ"}},
    };
    expectWords(cases);
}

TEST(WordList, ALongLineIsOneWordUpToOneMebibyteAndSkippedBeyond)
{
    const QByteArray longest(kMaxWordLineBytes, 'x');
    const QByteArray tooLong(kMaxWordLineBytes + 1, 'y');
    const ReadCase cases[] = {
        {"a line of 100 KiB", "a\n" + QByteArray(100 * 1024, 'x') + "\nb", {"a", QString(100 * 1024, u'x'), "b"}},
        {"a line of 1 MiB", "a\n" + longest + "\nb", {"a", QString::fromLatin1(longest), "b"}},
        {"a longer line is skipped and the rest read", "a\n" + tooLong + "\r\nb\n" + tooLong + "\nc", {"a", "b", "c"}},
        {"a longer last line without its end", "a\n" + tooLong, {"a"}},
        {"a longer line before the first byte outside ASCII", tooLong + "\n" + sjis("82a0"), {u8"あ"}},
    };
    expectWords(cases);
}

TEST(WordList, AReadErrorFailsTheWholeList)
{
    struct Case {
        qint64 failAt;
        QByteArray pattern;
    };
    const Case cases[] = {
        {0, "www\n"},
        {300, "www\n"},
        // Past the first chunk, among comment lines.
        {70000, QByteArray(99, '/') + '\n'},
        // While looking ahead past the first chunk to tell the encoding.
        {65536, "x" + sjis("82a0") + '\n' + QByteArray(65535, '/') + '\n'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        TestStream broken;
        broken.pattern = c.pattern;
        broken.size = 1 << 20;
        broken.failAt = c.failAt;
        EXPECT_FALSE(readWordList(broken));
        broken.served = 0;
        broken.failAt = -1;
        EXPECT_TRUE(readWordList(broken));
    }
}

// A fixed text served at most `step` bytes a read, as a slow disk or a pipe
// delivers it.
class ChunkedStream : public InputStream {
public:
    ChunkedStream(QByteArray bytes, qint64 step) : bytes_(std::move(bytes)), step_(step) {}
    qint64 read(char* data, qint64 max) override
    {
        const qint64 n = std::min({max, step_, qint64(bytes_.size()) - at_});
        std::memcpy(data, bytes_.constData() + at_, size_t(n));
        at_ += n;
        return n;
    }

private:
    QByteArray bytes_;
    qint64 step_;
    qint64 at_ = 0;
};

// The inputs the word-list fuzzer once failed on, shaped as the fuzzer shapes
// them (the first byte repeats the rest, the second sets the bytes a read),
// and read one byte at a time too: the words never depend on how the bytes
// arrive. One is a UTF-16 file with unpaired surrogates, where a chunk could
// end between the two halves of a pair.
TEST(WordList, KeptFuzzInputsGiveTheSameWordsHoweverTheBytesArrive)
{
    const QDir kept(QStringLiteral(SOURCE_DIR "/fuzz/regressions/word_list_fuzz"));
    const QStringList names = kept.entryList(QDir::Files);
    EXPECT_TRUE(names.contains(QStringLiteral("utf16_unpaired_surrogates")));
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile file(kept.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        ASSERT_GE(data.size(), 2);
        const QByteArray bytes = data.mid(2).repeated(1 + uint8_t(data[0]) % 64);
        const std::optional<QStringList> whole = readWordList(QByteArrayView(bytes));
        ASSERT_TRUE(whole);
        for (const qint64 step : {qint64(1) + qint64(uint8_t(data[1])) * 997, qint64(1), qint64(2), qint64(3)}) {
            ChunkedStream chunked(bytes, step);
            EXPECT_EQ(readWordList(chunked), whole) << "bytes a read: " << step;
        }
    }
    // The surrogate pair split between two reads is one character, and an
    // unpaired half is one "?", whole or in pieces.
    const QByteArray pair = utf16(QStringLiteral("a\n") + QChar(0xD83D) + QChar(0xDE00) + QStringLiteral("\nb") +
                                      QChar(0xDBDB) + QStringLiteral("c\nd") + QChar(0xDFDB),
                                  false);
    const QStringList expected = {QStringLiteral("a"), QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("b?c"),
                                  QStringLiteral("d?")};
    EXPECT_EQ(readWordList(QByteArrayView(pair)), expected);
    for (qint64 step = 1; step <= 8; ++step) {
        ChunkedStream chunked(pair, step);
        EXPECT_EQ(readWordList(chunked), expected) << step;
    }
}

// A word list whose file breaks off with a read error after a few words.
class BreakingFiles : public TextFileReader {
public:
    std::unique_ptr<InputStream> open(const QString&) override
    {
        auto s = std::make_unique<TestStream>();
        s->pattern = "one\ntwo\nthree\n";
        s->failAt = s->pattern.size();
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

// Files that were once misread, failed, or lost the typed path: each loads
// through the check box as the player ticks it, and the path stays as typed.
TEST(WordListFile, OnceMisreadListsLoadAndKeepTheTypedPath)
{
    struct Row {
        const char* file;
        int count;
        QStringList firstWords;
    };
    const Row rows[] = {
        {"sjis_after_ascii.txt", 9, {u8"ねこ", u8"いぬ"}},
        {"utf16le_bom.txt", 9, {u8"ねこ", u8"いぬ"}},
        {"utf16be_bom.txt", 9, {u8"ねこ", u8"いぬ"}},
        {"long_line.txt", 10, {u8"ねこ", u8"いぬ", u8"うま", u8"とり", QString(70000, u'x'), u8"さる"}},
        {"nul_cr.txt", 9, {"ab", "cd", "e", "1"}},
    };
    scenario::Runner r;
    MainWindow& f = r.game->windows.main;
    player::click(f.opt2[0]);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        if (f.chk1.value() == 1) player::click(f.chk1);
        f.txtPath.setText(fixturePath(row.file));
        player::click(f.chk1);
        EXPECT_EQ(f.lblKekka.caption(), QString::number(row.count) + QStringLiteral(" 個、読み込みました"));
        EXPECT_EQ(f.txtPath.text(), fixturePath(row.file));
        EXPECT_TRUE(r.game->state.test.Swithlst);
        EXPECT_EQ(r.game->state.test.orjlst1, row.count);
        for (int i = 0; i < row.firstWords.size(); ++i)
            EXPECT_EQ(r.game->state.Kotoba[size_t(i)], row.firstWords[i]) << i;
    }
}

} // namespace
} // namespace hn
