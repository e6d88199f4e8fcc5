// Picture folders on disk: what is skipped, how far a large folder is read,
// how large a picture is decoded, and which files fail the load.

#include "game/game.h"
#include "media/image_files.h"
#include "media/picture_check.h"
#include "tests/picture_bytes.h"
#include "tools/scenario/runner.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace hn {
namespace {

using test::encode;
using test::writeFile;

// A picture with enough detail that its data is more than a few bytes.
QImage detailed(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) ^ y, (y * 13) & 255, (x * y) & 255));
    return image;
}

class PictureFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    scenario::Runner runner;
    Game& g = *runner.game;

    void addPictures(const QString& folder, int count, const char* ending = ".jpg")
    {
        QDir().mkpath(dir.filePath(folder));
        const QByteArray jpeg = encode(detailed(8, 8), "jpeg");
        for (int i = 0; i < count; ++i)
            writeFile(dir.filePath(folder + QStringLiteral("/p%1").arg(i, 3, 10, QChar(u'0')) + ending), jpeg);
    }
    // Ticks chk2 with the folder's path in the box and returns the message.
    QString load(const QString& folder)
    {
        g.windows.main.chk2.setValue(0);
        g.windows.main.txtPath.setText(dir.filePath(folder) + u'/');
        g.windows.main.chk2.setValue(1);
        return g.windows.main.lblKekka.caption();
    }
};

TEST_F(PictureFolder, AHundredAndFiftyPicturesGiveTheFirstHundredByName)
{
    addPictures(QStringLiteral("many"), 150);
    EXPECT_EQ(load(QStringLiteral("many")), QStringLiteral("100 個、読み込みました"));
    EXPECT_EQ(g.state.test.orjlst2, 100);
    EXPECT_EQ(g.windows.main.img3[0].picture()->tag, QStringLiteral("p000.jpg"));
    EXPECT_EQ(g.windows.main.img3[99].picture()->tag, QStringLiteral("p099.jpg"));
}

TEST_F(PictureFolder, PipesAndFoldersNamedLikePicturesAreSkippedUnopened)
{
    addPictures(QStringLiteral("f"), 8);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("f/x.jpg"))).constData(), 0600), 0);
    QDir().mkpath(dir.filePath(QStringLiteral("f/y.jpg")));
    EXPECT_EQ(load(QStringLiteral("f")), QStringLiteral("元のリストに戻しました"));

    // A ninth real picture makes the folder usable; the pipe still plays no part.
    addPictures(QStringLiteral("f"), 9);
    EXPECT_EQ(load(QStringLiteral("f")), QStringLiteral("9 個、読み込みました"));

    // Nor does a pipe given as the word list hold the program up.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("list.txt"))).constData(), 0600), 0);
    g.windows.main.txtPath.setText(dir.filePath(QStringLiteral("list.txt")));
    g.windows.main.chk1.setValue(1);
    EXPECT_EQ(g.windows.main.lblKekka.caption(), QStringLiteral("言葉のリストが読込めませんでした"));
}

TEST_F(PictureFolder, TheDefaultsAreFoundInTheCurrentDirectory)
{
    addPictures(QStringLiteral("絵のホルダ"), 9);
    writeFile(dir.filePath(QStringLiteral("言葉のリスト.txt")), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    g.windows.main.chk2.setValue(1);
    const QString pictures = g.windows.main.lblKekka.caption();
    g.windows.main.chk1.setValue(1);
    const QString words = g.windows.main.lblKekka.caption();
    QDir::setCurrent(before);
    EXPECT_EQ(pictures, QStringLiteral("9 個、読み込みました"));
    EXPECT_EQ(words, QStringLiteral("10 個、読み込みました"));
}

TEST_F(PictureFolder, APictureIsDecodedNoLargerThanTheLargeBoardShowsIt)
{
    QDir().mkpath(dir.filePath(QStringLiteral("sizes")));
    const QString big = dir.filePath(QStringLiteral("sizes/big.jpg"));
    writeFile(big, encode(detailed(1200, 900), "jpeg"));
    writeFile(dir.filePath(QStringLiteral("sizes/wide.bmp")), encode(detailed(800, 40), "bmp"));
    addPictures(QStringLiteral("sizes"), 7);
    runner.common.pictures.files.pixelRatio = [] { return 1.0; };
    ASSERT_EQ(load(QStringLiteral("sizes")), QStringLiteral("9 個、読み込みました"));
    EXPECT_EQ(g.windows.main.img3[0].picture()->image().size(), QSize(352, 352)); // big.jpg
    EXPECT_EQ(g.windows.main.img3[8].picture()->image().size(), QSize(352, 40));  // wide.bmp
    EXPECT_EQ(g.windows.main.img3[1].picture()->image().size(), QSize(8, 8));     // never enlarged

    runner.common.pictures.files.pixelRatio = [] { return 1.5; };
    ASSERT_EQ(load(QStringLiteral("sizes")), QStringLiteral("9 個、読み込みました"));
    EXPECT_EQ(g.windows.main.img3[0].picture()->image().size(), QSize(528, 528));
}

TEST(PictureDecoding, CutShortOrBrokenFilesFailAndWholeOnesDecode)
{
    QTemporaryDir dir;
    QFile gif(QStringLiteral(TESTS_DIR "/fixtures/pictures/samples/detail.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    const QImage picture = detailed(64, 48);
    const struct {
        const char* name;
        QByteArray whole;
    } cases[] = {
        {"a.jpg", encode(picture, "jpeg")},
        {"a.gif", gif.readAll()},
        {"a.bmp", encode(picture, "bmp")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        writeFile(path, c.whole);
        EXPECT_EQ(decodePicture(path, QSize(352, 352)).size(), picture.size());
        // Cut at several places, from inside the header to just before the end.
        for (const qsizetype keep : {qsizetype(10), c.whole.size() / 2, c.whole.size() - 2}) {
            SCOPED_TRACE(keep);
            writeFile(path, c.whole.left(keep));
            EXPECT_TRUE(decodePicture(path, QSize(352, 352)).isNull());
        }
    }
    // A PNG is a picture, but not one of the three kinds.
    const QString png = dir.filePath(QStringLiteral("p.jpg"));
    writeFile(png, encode(picture, "png"));
    EXPECT_TRUE(decodePicture(png, QSize(352, 352)).isNull());
}

TEST(PictureDecoding, AbsurdDeclaredSizesAreRefusedBeforeDecoding)
{
    QTemporaryDir dir;
    // A JPEG whose frame header claims 60000 x 60000 pixels.
    QByteArray jpeg = encode(detailed(16, 16), "jpeg");
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    jpeg[sof + 5] = char(0xEA), jpeg[sof + 6] = char(0x60); // height
    jpeg[sof + 7] = char(0xEA), jpeg[sof + 8] = char(0x60); // width
    const QString jpegPath = dir.filePath(QStringLiteral("huge.jpg"));
    writeFile(jpegPath, jpeg);
    EXPECT_TRUE(decodePicture(jpegPath, QSize(352, 352)).isNull());

    // A BMP claiming 20000 x 20000 pixels of 32 bits, with its pixel data all there.
    QByteArray bmp = encode(detailed(4, 4), "bmp");
    auto put32 = [&bmp](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = char(v >> (8 * i));
    };
    put32(18, 20000);
    put32(22, 20000);
    const QString bmpPath = dir.filePath(QStringLiteral("huge.bmp"));
    QFile file(bmpPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bmp);
    ASSERT_TRUE(file.resize(qint64(20000) * 20000 * 4 + 200)); // sparse: no disk taken
    file.close();
    EXPECT_TRUE(decodePicture(bmpPath, QSize(352, 352)).isNull());
}

} // namespace
} // namespace hn
