// Files, folders and typed text that a player may hand the game by mistake or
// on purpose. Each gets a message on the board and never costs the score list
// or a pool of words or pictures it had no business touching.

#include "forms/player.h"
#include "game/game.h"
#include "media/image_files.h"
#include "media/word_list_reader.h"
#include "sources/disk_files.h"
#include "tools/scenario/runner.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace hn {
namespace {

const QString kWordsFailed = QStringLiteral("言葉のリストが読込めませんでした");
const QString kPicturesFailed = QStringLiteral("絵が読込めませんでした");
const QString kRestored = QStringLiteral("元のリストに戻しました");
const QString kWordsHint =
    QStringLiteral("読込めなかったら、ここに｢言葉のリスト.txt｣の場所を入れてからチェックしてください｡");
const QString kPicturesHint =
    QStringLiteral("読込めなかったら、ここに｢絵のホルダ｣の場所を入れてからチェックしてください｡");

QString loaded(int count)
{
    return QString::number(count) + QStringLiteral(" 個、読み込みました");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) ^ y, (y * 13) & 255, (x * y) & 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return bytes;
}

// A GIF of one black pixel whose screen and frame both claim 60000 x 60000.
QByteArray hugeGif()
{
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("60ea60ea"
                               "800000"
                               "000000ffffff"); // screen, flags, two colours
    gif += QByteArray::fromHex("2c"
                               "00000000"
                               "60ea60ea"
                               "00"); // the frame
    gif += QByteArray::fromHex("02"
                               "024401"
                               "00"
                               "3b"); // its data, trailer
    return gif;
}

// A whole 4 x 4 BMP whose info header claims to be 3 bytes long.
QByteArray corruptBmp()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    bytes[14] = 3, bytes[15] = 0, bytes[16] = 0, bytes[17] = 0;
    return bytes;
}

// A file the game cannot read. Permissions stop no one running as root, as CI
// does; there the file is a link to this process's memory file, which opens
// but fails every read from its start.
void unreadable(const QString& path, const QByteArray& bytes)
{
    if (::geteuid() == 0) {
        ASSERT_EQ(::symlink("/proc/self/mem", QFile::encodeName(path).constData()), 0);
        return;
    }
    writeFile(path, bytes);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
}

// Everything a failed or refused load must leave as it found it.
struct Kept {
    QString Itiran;
    int16_t ban = 0;
    std::array<QString, 100> Kotoba;
    int16_t orjlst1 = 0;
    int16_t orjlst2 = 0;
    std::vector<Picture> img2, img3;

    explicit Kept(const Game& g)
        : Itiran(g.state.test.Itiran), ban(g.state.test.ban), Kotoba(g.state.Kotoba), orjlst1(g.state.test.orjlst1),
          orjlst2(g.state.test.orjlst2)
    {
        for (int i = 0; i < 100; ++i) {
            img2.push_back(g.windows.main.img2[i].picture());
            img3.push_back(g.windows.main.img3[i].picture());
        }
    }
};

// Counts the bytes a word list hands out, to prove a huge file is not read whole.
class CountingFiles : public TextFileReader {
public:
    qint64 served = 0;
    std::unique_ptr<InputStream> open(const QString& path) override
    {
        std::unique_ptr<InputStream> inner = disk_.open(path);
        if (!inner) return nullptr;
        return std::make_unique<Counted>(std::move(inner), served);
    }

private:
    struct Counted : InputStream {
        Counted(std::unique_ptr<InputStream> in, qint64& served) : in(std::move(in)), served(served) {}
        qint64 read(char* data, qint64 max) override
        {
            const qint64 n = in->read(data, max);
            if (n > 0) served += n;
            return n;
        }
        std::unique_ptr<InputStream> in;
        qint64& served;
    };
    DiskTextFiles disk_;
};

// Counts the pictures decoded, to prove a crowded folder is not decoded whole.
class CountingPictures : public PictureLoader {
public:
    qsizetype decoded = 0;
    std::vector<Picture> load(const QStringList& paths, QSize fit) override
    {
        decoded += paths.size();
        return disk_.load(paths, fit);
    }

private:
    ImageFileLoader disk_;
};

class BadInput : public ::testing::Test {
protected:
    QTemporaryDir dir;
    scenario::Runner r;
    Game& g = *r.game;
    CountingFiles files;
    CountingPictures pictures;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        g.services.textFiles = &files;
        g.services.pictures = &pictures;
        // A score list worth keeping: one number trial of one digit.
        run({"set hsclKosu.Value 1", "set hsclTime.Value 100", "click cmdStart", "wait 100", "type \"5\"",
             "click cmdAns"});
        ASSERT_EQ(g.state.test.ban, 1);
    }

    void run(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            ASSERT_TRUE(r.runLine(QString::fromUtf8(line), 0)) << line << r.error.toStdString();
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Ticks chk1 as the player does, with `file` in the path box.
    void tickWords(const QString& file)
    {
        if (g.windows.main.chk1.value() == 1) player::click(g.windows.main.chk1);
        g.windows.main.txtPath.setText(file);
        player::click(g.windows.main.chk1);
    }
    // Ticks chk2 with a path into `folder` in the path box.
    void tickPictures(const QString& folder)
    {
        if (g.windows.main.chk2.value() == 1) player::click(g.windows.main.chk2);
        g.windows.main.txtPath.setText(folder + QStringLiteral("/"));
        player::click(g.windows.main.chk2);
    }
    // A folder of nine good pictures, a.jpg to i.jpg, beside which a row puts its bad file.
    QString pictureFolder(const QString& name)
    {
        const QByteArray good = jpeg(8, 8);
        EXPECT_TRUE(QDir(dir.path()).mkpath(name));
        for (char c = 'a'; c <= 'i'; ++c)
            writeFile(path(name + u'/' + QChar(c) + QStringLiteral(".jpg")), good);
        return path(name);
    }
};

TEST_F(BadInput, WordListsThatAreNoWordListsLeaveTheScoreListAndPoolsAlone)
{
    struct Row {
        const char* name;
        // Makes the file in the temporary folder and returns the path the player types.
        std::function<QString()> make;
        QString message;
        QStringList firstWords; // of a list that loads
    };
    const QStringList eight = {"1", "2", "3", "4", "5", "6", "7", "8"};
    const Row rows[] = {
        {"invalid Shift_JIS bytes: a lead byte the line end cuts off is dropped, bytes code page 932 lacks are marked",
         [&] {
             writeFile(path("sjis.txt"), QByteArray::fromHex("82a0 81 0d0a"
                                                             "a0 fd fe ff 0d0a"
                                                             "82a2 0d0a") +
                                             "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
             return path("sjis.txt");
         },
         loaded(9),
         {u8"あ", u8"\uFFFD\uFFFD\uFFFD\uFFFD", u8"い", "1"}},
        {"a NUL byte inside a word",
         [&] {
             writeFile(path("nul.txt"), QByteArray("a\0b\n", 4) + eight.join(u'\n').toUtf8());
             return path("nul.txt");
         },
         loaded(9),
         {"ab", "1"}},
        {"a line of 2 MB before nine words: the line alone is skipped",
         [&] {
             writeFile(path("long.txt"), QByteArray(2 << 20, 'x') + "\n" + eight.join(u'\n').toUtf8() + "\n9\n");
             return path("long.txt");
         },
         loaded(9),
         {"1", "2"}},
        {"one line of 100 MB, read no further than the reading limit",
         [&] {
             QFile file(path("huge.txt"));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(1 << 20, 'x'));
             // The rest of the line is a hole: the file takes no disk for it.
             EXPECT_TRUE(file.resize(qint64(100) << 20));
             return path("huge.txt");
         },
         kRestored,
         {}},
        {"an empty file",
         [&] {
             writeFile(path("empty.txt"), {});
             return path("empty.txt");
         },
         kRestored,
         {}},
        {"a folder",
         [&] {
             QDir(dir.path()).mkpath(QStringLiteral("folder.txt"));
             return path("folder.txt");
         },
         kWordsFailed,
         {}},
        {"a pipe nobody writes to",
         [&] {
             EXPECT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
             return path("pipe.txt");
         },
         kWordsFailed,
         {}},
        {"a JPEG picture",
         [&] {
             writeFile(path("picture.txt"), jpeg(16, 16));
             return path("picture.txt");
         },
         kRestored,
         {}},
        {"a symbolic link to itself",
         [&] {
             EXPECT_EQ(::symlink("loop.txt", QFile::encodeName(path("loop.txt")).constData()), 0);
             return path("loop.txt");
         },
         kWordsFailed,
         {}},
        {"a file that cannot be read",
         [&] {
             unreadable(path("locked.txt"), eight.join(u'\n').toUtf8() + "\n9\n");
             return path("locked.txt");
         },
         kWordsFailed,
         {}},
    };
    // The player's own words from before: a list loaded and put back again.
    player::click(g.windows.main.opt2[0]);
    writeFile(path("good.txt"), (eight + QStringList{"9", "10", "11", "12"}).join(u'\n').toUtf8());
    tickWords(path("good.txt"));
    ASSERT_EQ(g.windows.main.lblKekka.caption(), loaded(12));
    player::click(g.windows.main.chk1);
    ASSERT_EQ(g.state.test.orjlst1, 12);

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Kept before(g);
        files.served = 0;
        const QString typed = row.make();
        tickWords(typed);

        EXPECT_EQ(g.windows.main.lblKekka.caption(), row.message);
        EXPECT_TRUE(g.windows.main.lblKekka.visible());
        if (row.message == kWordsFailed) {
            EXPECT_TRUE(g.windows.main.fra7.visible());
            EXPECT_EQ(g.windows.main.txtPath.text(), kWordsHint);
        } else {
            EXPECT_EQ(g.windows.main.txtPath.text(), typed);
        }
        EXPECT_EQ(g.windows.main.chk1.value(), 1);
        const Kept after(g);
        EXPECT_EQ(after.Itiran, before.Itiran);
        EXPECT_EQ(after.ban, before.ban);
        EXPECT_EQ(after.img2, before.img2);
        EXPECT_EQ(after.img3, before.img3);
        EXPECT_EQ(after.orjlst2, before.orjlst2);
        EXPECT_LE(files.served, kMaxWordListBytes) << "a word list is read no further than it may be";
        if (row.firstWords.isEmpty()) {
            EXPECT_FALSE(g.state.test.Swithlst);
            EXPECT_EQ(after.Kotoba, before.Kotoba);
            EXPECT_EQ(after.orjlst1, before.orjlst1);
        } else {
            EXPECT_TRUE(g.state.test.Swithlst);
            for (int i = 0; i < row.firstWords.size(); ++i)
                EXPECT_EQ(g.state.Kotoba[size_t(i)], row.firstWords[i]) << i;
        }
        player::click(g.windows.main.chk1); // back to the built-in words for the next row
    }
}

TEST_F(BadInput, PictureFoldersWithBadFilesLeaveTheScoreListAndPoolsAlone)
{
    // The player's own pictures from before: a folder loaded and put back again.
    player::click(g.windows.main.opt2[1]);
    tickPictures(pictureFolder(QStringLiteral("before")));
    ASSERT_EQ(g.windows.main.lblKekka.caption(), loaded(9));
    player::click(g.windows.main.chk2);
    ASSERT_FALSE(g.state.test.Swithlst);

    struct Row {
        const char* name;
        // Makes the folder in the temporary folder and returns its path.
        std::function<QString()> make;
        QString message;
    };
    // Each bad file sorts before the good ones, so that a failed load has
    // placed no picture of its own.
    const auto withFile = [&](const char* folder, const char* file, const QByteArray& bytes) {
        const QString at = pictureFolder(QString::fromUtf8(folder));
        writeFile(at + u'/' + QString::fromUtf8(file), bytes);
        return at;
    };
    QByteArray cut = jpeg(64, 48);
    cut.truncate(cut.size() / 2);
    const Row rows[] = {
        {"an empty .jpg", [&] { return withFile("empty", "0.jpg", {}); }, kPicturesFailed},
        {"a JPEG cut in half", [&] { return withFile("cut", "0.jpg", cut); }, kPicturesFailed},
        {"a GIF claiming 60000 x 60000 pixels", [&] { return withFile("huge", "0.gif", hugeGif()); }, kPicturesFailed},
        {"a GIF whose frame is one pixel on a screen of 5000 x 5000, decoded no larger than it is shown",
         [&] {
             QByteArray gif = hugeGif();
             gif.replace(6, 4, QByteArray::fromHex("88138813"));  // the screen
             gif.replace(24, 4, QByteArray::fromHex("01000100")); // the frame
             return withFile("tall", "0.gif", gif);
         },
         loaded(10)},
        {"a BMP with a broken header", [&] { return withFile("bmp", "0.bmp", corruptBmp()); }, kPicturesFailed},
        {"a text file named like a picture", [&] { return withFile("text", "0.jpg", "not a picture\n"); },
         kPicturesFailed},
        {"a symbolic link to itself named like a picture, which is no file and is passed over",
         [&] {
             const QString at = pictureFolder(QStringLiteral("looped"));
             EXPECT_EQ(::symlink("0.jpg", QFile::encodeName(at + QStringLiteral("/0.jpg")).constData()), 0);
             return at;
         },
         loaded(9)},
        {"a folder that is a symbolic link to itself",
         [&] {
             EXPECT_EQ(::symlink("self", QFile::encodeName(path("self")).constData()), 0);
             return path("self");
         },
         kPicturesFailed},
        {"a picture that cannot be read",
         [&] {
             const QString at = pictureFolder(QStringLiteral("locked"));
             unreadable(at + QStringLiteral("/0.jpg"), jpeg(8, 8));
             return at;
         },
         kPicturesFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Kept before(g);
        tickPictures(row.make());

        EXPECT_EQ(g.windows.main.lblKekka.caption(), row.message);
        EXPECT_TRUE(g.windows.main.lblKekka.visible());
        EXPECT_EQ(g.windows.main.chk2.value(), 1);
        const Kept after(g);
        EXPECT_EQ(after.Itiran, before.Itiran);
        EXPECT_EQ(after.ban, before.ban);
        EXPECT_EQ(after.Kotoba, before.Kotoba);
        EXPECT_EQ(after.img2, before.img2);
        if (row.message == kPicturesFailed) {
            EXPECT_TRUE(g.windows.main.fra7.visible());
            EXPECT_EQ(g.windows.main.txtPath.text(), kPicturesHint);
            EXPECT_FALSE(g.state.test.Swithlst);
            EXPECT_EQ(after.img3, before.img3);
            EXPECT_EQ(after.orjlst2, before.orjlst2);
        } else {
            EXPECT_TRUE(g.state.test.Swithlst);
            EXPECT_EQ(g.windows.main.img3[g.state.test.orjlst2 - 1].picture()->tag, QStringLiteral("i.jpg"));
            for (int i = 0; i < g.state.test.orjlst2; ++i) {
                const QSize size = g.windows.main.img3[i].picture()->image().size();
                EXPECT_TRUE(size.width() <= 352 && size.height() <= 352) << i;
            }
        }
        player::click(g.windows.main.chk2); // back to the built-in pictures for the next row
    }
}

TEST_F(BadInput, AFolderOfTenThousandPicturesIsDecodedOnlyAHundredDeep)
{
    player::click(g.windows.main.opt2[1]);
    const Kept before(g);
    const QString folder = path(QStringLiteral("crowd"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("crowd")));
    const QByteArray original = QFile::encodeName(path(QStringLiteral("one.jpg")));
    writeFile(path(QStringLiteral("one.jpg")), jpeg(8, 8));
    // Hard links: ten thousand names, one file's worth of disk.
    for (int i = 0; i < 10000; ++i) {
        const QByteArray name = QFile::encodeName(folder + QStringLiteral("/p%1.jpg").arg(i, 5, 10, QChar(u'0')));
        ASSERT_EQ(::link(original.constData(), name.constData()), 0);
    }
    tickPictures(folder);
    EXPECT_EQ(g.windows.main.lblKekka.caption(), loaded(100));
    EXPECT_EQ(pictures.decoded, 100);
    EXPECT_EQ(g.windows.main.img3[99].picture()->tag, QStringLiteral("p00099.jpg"));
    EXPECT_EQ(g.state.test.Itiran, before.Itiran);
    EXPECT_EQ(g.state.Kotoba, before.Kotoba);
}

TEST_F(BadInput, TextCommittedByAnInputMethodKeepsTheAnswerBoxLength)
{
    // An input method hands over a whole piece at once; what does not fit the
    // box's MaxLength (the item count) is cut, never half a character.
    struct Row {
        const char16_t* before;
        const char16_t* commit;
        const char16_t* after;
    };
    const Row rows[] = {
        {u"", u"123456789", u"12345"},
        {u"1234", u"56", u"12345"},
        {u"12345", u"6", u"12345"},
        {u"123", u"\n4", u"123\r\n"},      // the line break fits whole, the 4 does not
        {u"1234", u"\n", u"1234"},         // half a line break never goes in
        {u"1234", u"\U0001F600", u"1234"}, // nor half a surrogate pair
        {u"123", u"\U0001F6005", u"123\U0001F600"},
        {u"", u"１２３４５６", u"１２３４５"},
    };
    run({"set hsclKosu.Value 5", "click cmdStart", "wait 100"});
    ASSERT_EQ(g.windows.main.txtKotae.maxLength(), 5);
    for (const Row& row : rows) {
        const QString before = QString::fromUtf16(row.before);
        const QString commit = QString::fromUtf16(row.commit);
        SCOPED_TRACE((before + u'|' + commit).toStdString());
        g.windows.main.txtKotae.setText(before);
        player::commit(g.windows.main.txtKotae, commit);
        EXPECT_EQ(g.windows.main.txtKotae.text(), QString::fromUtf16(row.after));
        EXPECT_EQ(g.state.test.Kotae, g.windows.main.txtKotae.text());
    }
    // Backspace takes a surrogate pair whole, like a line break.
    g.windows.main.txtKotae.setText(QString::fromUtf16(u"1\U0001F600"));
    player::key(g.windows.main.txtKotae, u'\b');
    EXPECT_EQ(g.windows.main.txtKotae.text(), QStringLiteral("1"));

    // The answer is still judged, and the score list grows by one line.
    const int16_t ban = g.state.test.ban;
    player::click(g.windows.main.cmdAns);
    EXPECT_EQ(g.state.test.ban, ban + 1);
    EXPECT_TRUE(g.windows.main.lblKekka.visible());
}

} // namespace
} // namespace hn
