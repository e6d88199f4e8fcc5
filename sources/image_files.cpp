#include "sources/image_files.h"

#include "sources/picture_check.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <QtMath>

#include <algorithm>
#include <atomic>

namespace hn {

namespace {

// A JPEG is decoded at an eighth of its size straight from its coefficients,
// so only the data of a very large one is a burden. Progressive JPEGs keep all
// their coefficients in memory while they decode, about 6 bytes a pixel.
constexpr qint64 kMostScaledPixels = qint64(128) << 20;
// Formats without scaled decoding allocate the whole picture, 4 bytes a pixel,
// before it is scaled down.
constexpr qint64 kMostFullPixels = qint64(32) << 20;

enum class Format { Jpeg, Gif, Bmp, Other };

Format formatOf(QFile& file)
{
    char head[4] = {};
    const qint64 n = file.peek(head, sizeof head);
    if (n >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF) return Format::Jpeg;
    if (n >= 4 && std::equal(head, head + 4, "GIF8")) return Format::Gif;
    if (n >= 2 && head[0] == 'B' && head[1] == 'M') return Format::Bmp;
    return Format::Other;
}

} // namespace

QImage decodePicture(const QString& path, QSize most)
{
    if (!QFileInfo(path).isFile()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const Format format = formatOf(file);
    static constexpr const char* kNames[] = {"jpeg", "gif", "bmp"};
    if (format == Format::Other) return {};

    QImage image;
    {
        QImageReader reader(&file, kNames[int(format)]);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (!size.isValid() || size.isEmpty()) return {};
        const qint64 pixels = qint64(size.width()) * size.height();
        const bool scaledDecoding = reader.supportsOption(QImageIOHandler::ScaledSize);
        if (pixels > (scaledDecoding ? kMostScaledPixels : kMostFullPixels)) return {};
        const QSize target(std::min(size.width(), most.width()), std::min(size.height(), most.height()));
        if (target != size) reader.setScaledSize(target);
        if (!reader.read(&image)) return {};
    }
    // A GIF's reader reports the size of its first frame but decodes the whole
    // logical screen, which a hostile file makes thousands of pixels tall; kept
    // at that size, a folder of such files would fill the memory.
    if (image.width() > most.width() || image.height() > most.height())
        image = image.scaled(std::min(image.width(), most.width()), std::min(image.height(), most.height()),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // The readers fill a cut-off picture's missing part instead of failing.
    if (!file.seek(0)) return {};
    bool whole = false;
    switch (format) {
    case Format::Jpeg:
        whole = jpegComplete(file);
        break;
    case Format::Gif:
        whole = gifComplete(file);
        break;
    case Format::Bmp:
        whole = bmpComplete(file);
        break;
    case Format::Other:
        break;
    }
    if (!whole) return {};
    return image;
}

std::vector<QImage> ImageFileLoader::load(const QStringList& paths, QSize fit)
{
    const qsizetype count = paths.size();
    std::vector<QImage> images(static_cast<size_t>(count));
    if (count == 0) return images;
    qreal ratio = pixelRatio ? pixelRatio() : 1.0;
    if (!(ratio > 0)) ratio = 1.0;
    const QSize most(qCeil(fit.width() * ratio), qCeil(fit.height() * ratio));

    if (busy) busy(true);
    // Workers take the files in list order, so every file before the first
    // failure has been taken, and is finished, by the time they all stop.
    std::atomic<qsizetype> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        while (!failed.load()) {
            const qsizetype i = next.fetch_add(1);
            if (i >= count) return;
            QImage image = decodePicture(paths[i], most);
            if (image.isNull()) failed = true;
            images[static_cast<size_t>(i)] = std::move(image);
        }
    };
    const qsizetype helpers = std::min<qsizetype>(QThread::idealThreadCount(), count) - 1;
    for (qsizetype i = 0; i < helpers; ++i)
        pool_.start(work);
    work(); // the waiting thread decodes too
    pool_.waitForDone();
    if (busy) busy(false);
    return images;
}

} // namespace hn
