#include "media/picture_file.h"

#include "media/jpeg_decoder.h"
#include "media/jpeg_header.h"
#include "media/picture_check.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace hn {

namespace {

// A JPEG is decoded at an eighth of its size straight from its coefficients,
// so only the data of a very large one is a burden. Progressive JPEGs keep all
// their coefficients in memory while they decode, about 6 bytes a pixel.
constexpr qint64 kMostScaledPixels = qint64(128) << 20;
// Formats without scaled decoding allocate the whole picture, 4 bytes a pixel,
// before it is scaled down.
constexpr qint64 kMostFullPixels = qint64(32) << 20;
// Enough of a file's start to hold its headers: a JPEG's Exif block is at
// most 64 KiB, and its frame header follows.
constexpr qint64 kHeadBytes = 160 * 1024;

// The most a thumbnail's file may take to be held as it is: what a hundred
// pictures may hold together at a pixel ratio of 2 (64 MB), less the dozen
// kept decoded at that ratio (24 MB), shared out among them. A larger one is
// compressed again as the picture at its shown size.
constexpr qsizetype kMostHeldAsIs = 384 * 1024;

enum class Format { Jpeg, Gif, Bmp, Other };

Format formatOf(QByteArrayView head)
{
    auto at = [&head](qsizetype i) { return i < head.size() ? uchar(head[i]) : uchar(0); };
    if (head.size() >= 3 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) return Format::Jpeg;
    if (head.size() >= 4 && head.first(4) == QByteArrayView("GIF8")) return Format::Gif;
    if (head.size() >= 2 && head[0] == 'B' && head[1] == 'M') return Format::Bmp;
    return Format::Other;
}

bool turnedSideways(int orientation)
{
    return orientation >= 5;
}

QSize upright(QSize stored, int orientation)
{
    return turnedSideways(orientation) ? stored.transposed() : stored;
}

// Exif orientations 2 to 8: how to turn the stored picture upright.
QImage turnUpright(const QImage& image, int orientation)
{
    switch (orientation) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.transformed(QTransform().rotate(180));
    case 4:
        return image.mirrored(false, true);
    case 5:
        return image.mirrored(false, true).transformed(QTransform().rotate(90));
    case 6:
        return image.transformed(QTransform().rotate(90));
    case 7:
        return image.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
        return image.transformed(QTransform().rotate(270));
    default:
        return image;
    }
}

bool endsWithEndOfImage(QByteArrayView data)
{
    return data.size() >= 2 && uchar(data[data.size() - 2]) == 0xFF && uchar(data[data.size() - 1]) == 0xD9;
}

bool sameProportions(QSize a, QSize b)
{
    return std::abs(double(a.width()) * b.height() - double(b.width()) * a.height()) <=
           0.02 * double(a.width()) * b.height();
}

struct Decoded {
    QImage image;        // upright, proportions kept, at least the size shown
    bool scaled = false; // smaller than the picture itself, so worth a thumbnail
    QSize original;      // upright
};

// Qt's readers, for GIF and BMP and the JPEGs libjpeg's own colour
// conversion does not handle. They fill a cut-off picture's missing part
// instead of failing, so the data's structure is checked first, in memory.
std::optional<Decoded> decodeWithQt(const QByteArray& bytes, Format format, QSize most)
{
    QBuffer check;
    check.setData(bytes);
    check.open(QIODevice::ReadOnly);
    const bool whole = format == Format::Jpeg  ? jpegComplete(check)
                       : format == Format::Gif ? gifComplete(check)
                                               : bmpComplete(check);
    if (!whole) return std::nullopt;

    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    static constexpr const char* kNames[] = {"jpeg", "gif", "bmp"};
    QImageReader reader(&in, kNames[int(format)]);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    const QSize target = shownSize(size, most);
    if (target != size) reader.setScaledSize(target);
    QImage image;
    if (!reader.read(&image)) return std::nullopt;
    // A GIF's reader reports the size of its first frame but decodes the
    // whole logical screen, which a hostile file makes thousands of pixels
    // tall; kept at that size, a folder of such files would fill the memory.
    if (image.width() > most.width() || image.height() > most.height())
        image = image.scaled(shownSize(image.size(), most), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Decoded{image, false, image.size()};
}

std::optional<Decoded> decodeJpegFile(const QByteArray& bytes, const JpegHeader& header, QSize most)
{
    const int orientation = header.exif.orientation;
    const QSize original = upright(header.frame.size, orientation);
    const QSize least = upright(shownSize(original, most), orientation);

    // The camera's own small copy, when it is large enough and shows the
    // whole picture (some carry black bars instead). A file that does not end
    // where a JPEG ends gets the full decode, which tells cut from whole.
    const QByteArrayView embedded = header.exif.thumbnail;
    if (!embedded.isEmpty() && endsWithEndOfImage(bytes)) {
        const QSize size = readJpegHeader(embedded).frame.size;
        if (size.width() >= least.width() && size.height() >= least.height() &&
            sameProportions(size, header.frame.size)) {
            JpegDecoding small = decodeJpeg(embedded, least);
            if (small.outcome == JpegOutcome::Decoded)
                return Decoded{turnUpright(small.image, orientation), false, original};
        }
    }
    JpegDecoding full = decodeJpeg(bytes, least);
    if (full.outcome == JpegOutcome::Unsupported) return decodeWithQt(bytes, Format::Jpeg, most);
    if (full.outcome != JpegOutcome::Decoded) return std::nullopt;
    const bool scaled = full.image.size() != header.frame.size;
    return Decoded{turnUpright(full.image, orientation), scaled, original};
}

// The memory a decode takes beyond the file's bytes, from the headers alone;
// nullopt when they declare more pixels than can be decoded safely.
std::optional<qint64> workingBytes(Format format, QByteArrayView head, const JpegHeader& header, QSize most)
{
    if (format == Format::Jpeg) {
        // A frame header beyond the head's end is rare; the full decode still
        // sees it, the budget then guesses from nothing.
        if (header.frame.size.isEmpty()) return qint64(64) << 20;
        const qint64 pixels = qint64(header.frame.size.width()) * header.frame.size.height();
        if (pixels > kMostScaledPixels) return std::nullopt;
        return jpegDecodingBytes(header.frame, most) * 2;
    }
    QSize size;
    if (format == Format::Gif && head.size() >= 10) {
        // The logical screen, which the reader decodes whole.
        auto at = [&head](int i) { return int(uchar(head[i])); };
        size = QSize(at(6) | at(7) << 8, at(8) | at(9) << 8);
    }
    QBuffer buffer;
    buffer.setData(head.toByteArray());
    buffer.open(QIODevice::ReadOnly);
    const QSize declared = QImageReader(&buffer, format == Format::Gif ? "gif" : "bmp").size();
    if (!declared.isValid() || declared.isEmpty()) return std::nullopt;
    size = size.expandedTo(declared);
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > kMostFullPixels) return std::nullopt;
    return pixels * 4 * 2;
}

} // namespace

QSize shownSize(QSize picture, QSize most)
{
    return QSize(std::min(picture.width(), most.width()), std::min(picture.height(), most.height()));
}

PictureFile readPictureFile(const QString& path, QSize most, MemoryBudget* budget, const ThumbnailCache* cache)
{
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = file.read(kHeadBytes);
    const Format format = formatOf(bytes);
    if (format == Format::Other) return {};

    if (cache) {
        const ThumbnailCache::Found kept = cache->find(info, most);
        // The thumbnail says the file has not changed since a whole copy was
        // made of it; a JPEG that no longer ends as one gets decoded instead.
        auto tailIntact = [&] {
            char tail[2] = {};
            return format != Format::Jpeg || (file.seek(file.size() - 2) && file.read(tail, 2) == 2 &&
                                              endsWithEndOfImage(QByteArrayView(tail, 2)));
        };
        if (!kept.png.isEmpty() && tailIntact()) {
            const QSize shown = shownSize(kept.size, most);
            // Decoding, scaling and compressing the thumbnail again would cost
            // many times what reading it did; the trial that draws it scales
            // it the same way.
            if (kept.png.size() <= kMostHeldAsIs) return {QImage(), QImage(), kept.size, kept.png, shown};
            const QImage image = QImage::fromData(kept.png, "png");
            if (!image.isNull())
                return {image.size() == shown ? image
                                              : image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                        QImage(), kept.size, QByteArray(), QSize()};
        }
        if (!file.seek(bytes.size())) return {};
    }

    const JpegHeader header = format == Format::Jpeg ? readJpegHeader(bytes) : JpegHeader{};
    const std::optional<qint64> working = workingBytes(format, bytes, header, most);
    if (!working) return {};
    std::optional<BudgetClaim> claim;
    if (budget) claim.emplace(*budget, file.size() + *working);

    // The rest of the file, after the head: each byte is read once.
    if (file.size() > bytes.size()) bytes.append(file.readAll());
    file.close();
    // Read again over the whole file: the first reading's views into the
    // head went stale as the rest was appended.
    const JpegHeader whole = format == Format::Jpeg ? readJpegHeader(bytes) : JpegHeader{};
    if (format == Format::Jpeg && whole.frame.size.isEmpty()) return {};
    if (format == Format::Jpeg && qint64(whole.frame.size.width()) * whole.frame.size.height() > kMostScaledPixels)
        return {};

    const std::optional<Decoded> decoded =
        format == Format::Jpeg ? decodeJpegFile(bytes, whole, most) : decodeWithQt(bytes, format, most);
    if (!decoded || decoded->image.isNull()) return {};
    const QSize shown = shownSize(decoded->original, most);
    PictureFile result;
    result.original = decoded->original;
    result.shown = decoded->image.size() == shown
                       ? decoded->image
                       : decoded->image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (decoded->scaled) {
        const QSize kept = ThumbnailCache::classSizeFor(decoded->image.size(), shown);
        if (kept.isValid())
            result.keeper = kept == decoded->image.size()
                                ? decoded->image
                                : decoded->image.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return result;
}

QImage decodePicture(const QString& path, QSize most)
{
    return readPictureFile(path, most).shown;
}

QByteArray compressForHolding(const QImage& image)
{
    const bool drawing = image.hasAlphaChannel() || image.format() == QImage::Format_Indexed8 ||
                         image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, drawing ? "png" : "jpeg");
    if (!drawing) writer.setQuality(90);
    if (!writer.write(image)) return {};
    return bytes;
}

} // namespace hn
