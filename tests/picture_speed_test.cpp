// The quick ways to a folder's pictures: the camera's embedded copy, the
// desktop's thumbnail cache, holding pictures compressed, a memory budget and
// a load the player cancels. Each must give the same picture the slow way
// would, or fall back to it.

#include "media/image_files.h"
#include "media/png_files.h"
#include "tests/picture_bytes.h"
#include "tools/pictures/camera_jpeg.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace hn {
namespace {

using test::encode;
using test::writeFile;

// Each picture is a single colour, so the middle pixel alone tells which source was decoded.
QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The colour in the middle of a picture, to tell which copy was shown.
QColor middle(const QImage& image)
{
    // A null image gives an invalid QColor instead of reading a pixel.
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

bool near(QColor a, QColor b)
{
    // Each channel may differ by up to 23, which leaves room for JPEG compression and scaling
    // error.
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

// This is the size a shown picture is decoded to. Every test below expects exactly this size, even
// from 4:3 sources.
const QSize kMost(352, 352);

TEST(CameraCopy, ServesWhenLargeEnoughAndShowingTheWholePicture)
{
    QTemporaryDir dir;
    const QByteArray photo = encode(filled(1200, 900, Qt::red), "jpeg");
    const struct {
        const char* name;
        QSize copy;
        bool used;
    } cases[] = {
        {"large enough", QSize(480, 360), true},
        {"too small", QSize(160, 120), false},
        {"black bars, other proportions", QSize(480, 480), false},
    };
    // The full photo is red and the embedded copy blue, so the middle colour shows which one was
    // decoded. A 480 x 360 copy is used. A 160 x 120 copy, or a 480 x 480 copy with other
    // proportions than the photo, is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("camera.jpg"));
        writeFile(path, camera::withExif(photo, encode(filled(c.copy.width(), c.copy.height(), Qt::blue), "jpeg")));
        const QImage shown = decodePicture(path, kMost);
        EXPECT_EQ(shown.size(), kMost);
        EXPECT_TRUE(near(middle(shown), c.used ? QColor(Qt::blue) : QColor(Qt::red)))
            << middle(shown).name().toStdString();
    }
}

TEST(CameraCopy, AFileCutShortFailsEvenWithAWholeCopyInside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.jpg"));
    const QByteArray whole =
        camera::withExif(encode(filled(1200, 900, Qt::red), "jpeg"), encode(filled(480, 360, Qt::blue), "jpeg"));
    // Cutting 40 bytes from the end makes the whole file fail, even though the embedded copy
    // inside it is whole.
    writeFile(path, whole.left(whole.size() - 40));
    EXPECT_TRUE(decodePicture(path, kMost).isNull());
}

TEST(CameraCopy, TheRecordedOrientationTurnsThePictureUpright)
{
    QTemporaryDir dir;
    // Stored lying on its side, 300 x 200, with its left edge red; orientation
    // 6 says that edge is the picture's top.
    QImage stored = filled(300, 200, Qt::blue);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 20; ++x)
            stored.setPixelColor(x, y, Qt::red);
    const QString path = dir.filePath(QStringLiteral("turned.jpg"));
    writeFile(path, camera::withExif(encode(stored, "jpeg"), QByteArray(), 6));
    // The 1000 x 1000 limit is larger than the picture, so nothing is scaled and the turn shows as
    // swapped sides, 200 x 300.
    const QImage shown = decodePicture(path, QSize(1000, 1000));
    ASSERT_EQ(shown.size(), QSize(200, 300));
    // After the turn, the red edge must be at the top (y = 5) and not at the bottom (y = 290).
    EXPECT_TRUE(near(shown.pixelColor(100, 5), Qt::red));
    EXPECT_TRUE(near(shown.pixelColor(100, 290), Qt::blue));
}

class ThumbnailCacheTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString cacheRoot = dir.filePath(QStringLiteral("thumbnails"));
    ImageFileLoader loader;
    QString photo = dir.filePath(QStringLiteral("a photo.jpg"));

    void SetUp() override
    {
        // The cache is rooted in the temporary folder, so the tests never read or write the user's
        // thumbnails.
        loader.thumbnails.emplace(cacheRoot);
        writeFile(photo, encode(filled(1600, 1200, Qt::red), "jpeg"));
    }
    QString thumbnailPath(const char* size) const
    {
        // The cache path is the root, then the size class, then the hex MD5 of the file's URI,
        // with ".png" added.
        const QByteArray uri = ThumbnailCache::uriOf(QFileInfo(photo));
        return cacheRoot + u'/' + QLatin1String(size) + u'/' +
               QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
               QStringLiteral(".png");
    }
    // The colour loaded, once the thumbnail the load wrote after it is in place.
    QColor loaded()
    {
        const std::vector<Picture> pictures = loader.load({photo}, kMost);
        // The load writes the thumbnail after it returns, so this waits for that write to finish
        // before a test looks at the cache.
        loader.waitForThumbnails();
        return pictures.at(0) ? middle(pictures[0]->image()) : QColor();
    }
    // Puts a green thumbnail where the cache would look, with `mtime` as the
    // modification time it claims the photo had.
    void plantGreen(qint64 mtime, const char* size = "x-large", QSize pixels = QSize(480, 360))
    {
        plant(filled(pixels.width(), pixels.height(), Qt::green), mtime, size);
    }
    QByteArray plant(const QImage& image, qint64 mtime, const char* size = "x-large")
    {
        QDir().mkpath(QFileInfo(thumbnailPath(size)).path());
        // The cache decides whether a thumbnail is valid by these text chunks. It compares
        // Thumb::MTime, in seconds, with the photo's modification time.
        const QByteArray png = encodePng(image, {{"Thumb::URI", ThumbnailCache::uriOf(QFileInfo(photo))},
                                                 {"Thumb::MTime", QByteArray::number(mtime)}});
        writeFile(thumbnailPath(size), png);
        return png;
    }
    qint64 photoMtime() const { return QFileInfo(photo).lastModified().toSecsSinceEpoch(); }
};

TEST_F(ThumbnailCacheTest, ADecodedPictureLeavesAThumbnailAsFileManagersWriteThem)
{
    EXPECT_TRUE(near(loaded(), Qt::red));
    const QString path = thumbnailPath("x-large");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The thumbnail file must be readable only by its owner (0600), and its class folder must be
    // 0700.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(cacheRoot + QStringLiteral("/x-large")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const QHash<QByteArray, QByteArray> keys = pngTexts(file.readAll());
    // The space in "a photo.jpg" is written as %20 in the URI.
    EXPECT_EQ(keys.value("Thumb::URI"),
              "file://" + QFile::encodeName(QDir(dir.path()).absolutePath()) + "/a%20photo.jpg");
    EXPECT_EQ(keys.value("Thumb::MTime"), QByteArray::number(photoMtime()));
    QImageReader reader(path);
    const QSize size = reader.size();
    // The x-large thumbnail is no larger than 512 on a side and no smaller than the 352 shown
    // size.
    EXPECT_TRUE(size.width() <= 512 && size.height() <= 512 && size.width() >= 352 && size.height() >= 352);
    EXPECT_EQ(double(size.width()) / size.height(), 4.0 / 3.0); // proportions kept, unlike the shown picture
    // No temporary file from the write is left behind in the cache folder.
    EXPECT_TRUE(QDir(cacheRoot + QStringLiteral("/x-large")).entryList({QStringLiteral("*.tmp*")}).isEmpty());
}

TEST_F(ThumbnailCacheTest, AThumbnailThatMayNotWaitIsWrittenDuringTheLoad)
{
    // A quarter of this budget keeps no thumbnail back for later.
    loader.memoryBudget = 1024;
    // With a 1024-byte budget, a quarter is 256 bytes. That is too little to hold the thumbnail
    // back, so it is written during the load itself.
    ASSERT_TRUE(loader.load({photo}, kMost).at(0));
    EXPECT_TRUE(QFile::exists(thumbnailPath("x-large")));
}

TEST_F(ThumbnailCacheTest, AValidThumbnailIsUsedAndAStaleOrTooSmallOneIgnored)
{
    plantGreen(photoMtime());
    EXPECT_TRUE(near(loaded(), Qt::green));

    // A thumbnail claiming an older modification time than the photo is ignored, and the red photo
    // is decoded instead.
    plantGreen(photoMtime() - 10); // the photo changed since
    EXPECT_TRUE(near(loaded(), Qt::red));

    QFile::remove(thumbnailPath("x-large"));
    // A 256 x 192 "large" thumbnail is smaller than 352, so it cannot serve and the photo is used.
    plantGreen(photoMtime(), "large", QSize(256, 192));
    EXPECT_TRUE(near(loaded(), Qt::red));
}

TEST_F(ThumbnailCacheTest, AThumbnailHeldAsItIsIsDrawnAsTheSamePictureAtTheShownSize)
{
    QImage halves = filled(480, 360, Qt::green);
    for (int y = 0; y < 360; ++y)
        for (int x = 240; x < 480; ++x)
            halves.setPixelColor(x, y, Qt::blue);
    const QByteArray png = plant(halves, photoMtime());
    const std::vector<Picture> pictures = loader.load({photo}, kMost);
    ASSERT_TRUE(pictures.at(0));
    // The picture holds exactly the planted PNG bytes, still compressed.
    EXPECT_EQ(pictures[0]->heldBytes(), png.size());
    const QImage drawn = pictures[0]->image();
    ASSERT_EQ(drawn.size(), QSize(352, 352));
    // The 480-wide thumbnail is stretched to 352, so its halves meet near x = 176; x = 60 falls in
    // the green half and x = 290 in the blue.
    EXPECT_EQ(drawn.pixelColor(60, 176), QColor(Qt::green));
    EXPECT_EQ(drawn.pixelColor(290, 176), QColor(Qt::blue));
}

// A thumbnail held undecoded until a trial draws it must be one that decodes
// to a picture of a sensible size; anything else is passed over for the photo.
TEST_F(ThumbnailCacheTest, AThumbnailCutShortOrLargerThanAnyClassIsPassedOver)
{
    const QByteArray whole = plant(filled(480, 360, Qt::green), photoMtime());
    // Dropping the last 20 bytes leaves a PNG that does not decode, so the photo is used.
    writeFile(thumbnailPath("x-large"), whole.first(whole.size() - 20));
    EXPECT_TRUE(near(loaded(), Qt::red));

    QFile::remove(thumbnailPath("x-large"));
    // A 1600 x 1200 thumbnail is larger than any size class, so it too is passed over.
    plantGreen(photoMtime(), "xx-large", QSize(1600, 1200));
    EXPECT_TRUE(near(loaded(), Qt::red));
}

TEST(PictureLoading, HeldCompressedDecodedAtTheShownSizeAndFewKeptDecoded)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 20; ++i) {
        paths.append(dir.filePath(QStringLiteral("p%1.jpg").arg(i)));
        writeFile(paths.last(), encode(filled(800, 600, QColor::fromHsv(i * 15, 200, 200)), "jpeg"));
    }
    ImageFileLoader loader;
    // Even a one-byte budget loads all 20 pictures.
    loader.memoryBudget = 1; // one picture at a time, and still every one
    const std::vector<Picture> pictures = loader.load(paths, kMost);
    qsizetype decoded = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(pictures[i]) << i;
        EXPECT_EQ(pictures[i]->tag, QStringLiteral("p%1.jpg").arg(i));
        // Each picture is held in fewer bytes than one byte per shown pixel, far below the four
        // bytes per pixel of the RGB32 picture it decodes to.
        EXPECT_LT(pictures[i]->heldBytes(), 352 * 352); // far less than decoded
        pictures[i]->prepare();
        const QImage image = pictures[i]->image();
        EXPECT_EQ(image.size(), kMost);
        EXPECT_TRUE(near(middle(image), QColor::fromHsv(i * 15, 200, 200))) << i;
    }
    for (const Picture& picture : pictures)
        decoded += picture->decodedBytes() > 0;
    EXPECT_LE(decoded, 12);
    EXPECT_GE(decoded, 9); // a whole trial's pictures stay ready
}

TEST(PictureLoading, ACancelledLoadGivesNoPictureFromWhereItStopped)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 30; ++i) {
        paths.append(dir.filePath(QStringLiteral("p%1.jpg").arg(i)));
        writeFile(paths.last(), encode(filled(2000, 1500, Qt::gray), "jpeg"));
    }
    ImageFileLoader loader;
    int calls = 0;
    loader.progress = [&](int done, int total) {
        EXPECT_EQ(total, 30);
        EXPECT_LE(done, total);
        // The progress callback returns false on its second call, which cancels the load.
        return ++calls < 2;
    };
    const std::vector<Picture> pictures = loader.load(paths, kMost);
    ASSERT_GE(calls, 2);
    ASSERT_FALSE(pictures.back());
    const auto firstMissing = std::find(pictures.begin(), pictures.end(), nullptr);
    // Every picture from the first missing one to the end is missing: nothing is loaded past the
    // point where the load stopped.
    EXPECT_TRUE(std::all_of(firstMissing, pictures.end(), [](const Picture& p) { return !p; }));
}

} // namespace
} // namespace hn
