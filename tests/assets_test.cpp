// The embedded pictures and icons. They are data the program cannot check for
// itself: a missing, resized or duplicated picture would only show up in play as
// a blank cell or as two cells that look alike.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int pictureCount = 100;

QString picturePath(int i)
{
    return QStringLiteral(":/pictures/%1.gif").arg(i, 2, 10, QLatin1Char('0'));
}

TEST(BuiltinPictures, EachDecodesToA198SquareOnWhite)
{
    for (int i = 0; i < pictureCount; ++i) {
        SCOPED_TRACE(picturePath(i).toStdString());
        const QImage image(picturePath(i));
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.width(), 198);
        ASSERT_EQ(image.height(), 198);
        // The subject is centred with a margin, so the corners show the background.
        for (const QPoint corner : {QPoint(0, 0), QPoint(197, 0), QPoint(0, 197), QPoint(197, 197)})
            EXPECT_EQ(image.pixelColor(corner), QColor(Qt::white));
    }
}

TEST(BuiltinPictures, NoTwoAreTheSame)
{
    // Compared as colours, not as palette indices: two GIFs can show the same
    // picture with their palettes in a different order.
    std::vector<QImage> images;
    for (int i = 0; i < pictureCount; ++i)
        images.push_back(QImage(picturePath(i)).convertToFormat(QImage::Format_RGB32));
    for (int a = 0; a < pictureCount; ++a)
        for (int b = a + 1; b < pictureCount; ++b)
            EXPECT_FALSE(images[a] == images[b]) << "pictures " << a << " and " << b << " are identical";
}

TEST(BuiltinPictures, ManifestNamesEachIndexOnceWithItsFileAndSubject)
{
    QFile file(QStringLiteral(ASSETS_DIR "/pictures/manifest.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("index\tfile\tsubject"));

    QSet<int> seen;
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        const QStringList fields = line.split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 3);
        bool isNumber = false;
        const int index = fields[0].toInt(&isNumber);
        ASSERT_TRUE(isNumber);
        EXPECT_TRUE(index >= 0 && index < pictureCount);
        EXPECT_FALSE(seen.contains(index)) << "index listed twice";
        seen.insert(index);
        EXPECT_EQ(fields[1], QStringLiteral("%1.gif").arg(index, 2, 10, QLatin1Char('0')));
        EXPECT_FALSE(fields[2].trimmed().isEmpty());
    }
    EXPECT_EQ(seen.size(), pictureCount);
}

TEST(Icons, EachHasItsSizeAndWindowIconsAtMost16Colours)
{
    // The desktop's icons are installed by the size their file name gives; a
    // wrong render would show blurred or cut off in the menus.
    struct Case {
        const char* path;
        int size;
        int maxColours; // 0: full colour
    };
    const Case cases[] = {
        {":/icons/main-32.png", 32, 16},
        {":/icons/results-32.png", 32, 16},
        {":/icons/hoshinagi.png", 256, 0},
        {ASSETS_DIR "/icons/desktop/hoshinagi-32.png", 32, 0},
        {ASSETS_DIR "/icons/desktop/hoshinagi-48.png", 48, 0},
        {ASSETS_DIR "/icons/desktop/hoshinagi-64.png", 64, 0},
        {ASSETS_DIR "/icons/desktop/hoshinagi-128.png", 128, 0},
        {ASSETS_DIR "/icons/desktop/hoshinagi-256.png", 256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QImage image(QString::fromLatin1(c.path));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.size);
        EXPECT_EQ(image.height(), c.size);
        if (c.maxColours == 0) continue;
        // Counted from the pixels, so a palette that merely lists more entries than it uses still passes.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        EXPECT_LE(colours.size(), c.maxColours);
    }
}

} // namespace
