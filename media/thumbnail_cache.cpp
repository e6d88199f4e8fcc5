#include "media/thumbnail_cache.h"

#include "media/png_files.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QTemporaryFile>
#include <QUrl>

#include <array>
#include <cstdio>

namespace hn {

namespace {

struct SizeClass {
    const char* folder;
    int pixels;
};
constexpr std::array<SizeClass, 3> kClasses = {{{"large", 256}, {"x-large", 512}, {"xx-large", 1024}}};

constexpr int kLargest = kClasses.back().pixels;

// Every PNG ends with the same empty IEND chunk; a file cut short does not.
bool endsLikePng(QByteArrayView bytes)
{
    static constexpr char kEnd[] = "\0\0\0\0IEND\xAE\x42\x60\x82";
    return bytes.endsWith(QByteArrayView(kEnd, sizeof kEnd - 1));
}

QByteArray md5Name(const QByteArray& uri)
{
    return QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
}

QByteArray mtimeOf(const QFileInfo& file)
{
    return QByteArray::number(file.lastModified().toSecsSinceEpoch());
}

} // namespace

QString ThumbnailCache::sharedRoot()
{
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (!cache.trimmed().isEmpty()) return cache + QStringLiteral("/thumbnails");
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) return {};
    return home + QStringLiteral("/.cache/thumbnails");
}

QByteArray ThumbnailCache::uriOf(const QFileInfo& file)
{
    return QUrl::fromLocalFile(file.absoluteFilePath()).toEncoded();
}

QSize ThumbnailCache::classSizeFor(QSize picture, QSize least)
{
    for (const SizeClass& size : kClasses) {
        const QSize fitted = picture.width() <= size.pixels && picture.height() <= size.pixels
                                 ? picture
                                 : picture.scaled(size.pixels, size.pixels, Qt::KeepAspectRatio);
        if (fitted.width() >= least.width() && fitted.height() >= least.height()) return fitted;
    }
    return {};
}

ThumbnailCache::Found ThumbnailCache::find(const QFileInfo& file, QSize least) const
{
    if (root_.isEmpty()) return {};
    const QByteArray uri = uriOf(file);
    const QString name = QString::fromLatin1(md5Name(uri));
    const QByteArray mtime = mtimeOf(file);
    for (const SizeClass& size : kClasses) {
        QFile thumbnail(root_ + u'/' + QLatin1String(size.folder) + u'/' + name);
        if (!thumbnail.open(QIODevice::ReadOnly)) continue;
        // Thumbnails are small and read from the page cache: one read for all.
        const QByteArray bytes = thumbnail.readAll();
        const QHash<QByteArray, QByteArray> keys = pngTexts(bytes);
        if (keys.value("Thumb::URI") != uri || keys.value("Thumb::MTime") != mtime) continue;
        if (keys.contains("Thumb::Size") && keys.value("Thumb::Size").toLongLong() != file.size()) continue;
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        QImageReader reader(&in, "png");
        const QSize found = reader.size();
        const int width = keys.value("Thumb::Image::Width").toInt();
        const int height = keys.value("Thumb::Image::Height").toInt();
        // A thumbnail as large as the picture itself is large enough.
        const bool wholeWidth = width > 0 && found.width() >= width;
        const bool wholeHeight = height > 0 && found.height() >= height;
        if ((found.width() < least.width() && !wholeWidth) || (found.height() < least.height() && !wholeHeight))
            continue;
        // The file may be held as it is and decoded only when a trial draws
        // it, so it has to be what a thumbnail can be: no larger than the
        // largest class, and whole.
        if (found.width() > kLargest || found.height() > kLargest || !endsLikePng(bytes)) continue;
        return {bytes, found};
    }
    return {};
}

bool ThumbnailCache::store(const QFileInfo& file, const QImage& image, QSize original) const
{
    if (root_.isEmpty() || image.isNull()) return false;
    const QString picture = file.absoluteFilePath();
    // Thumbnails of thumbnails would fill the cache with copies of itself.
    if (picture.startsWith(QDir(root_).absolutePath() + u'/')) return false;
    const int longest = std::max(image.width(), image.height());
    const SizeClass* size = nullptr;
    for (const SizeClass& candidate : kClasses) {
        if (longest <= candidate.pixels) {
            size = &candidate;
            break;
        }
    }
    if (!size) return false;

    const QByteArray uri = uriOf(file);
    const QByteArray png = encodePng(image, {{"Thumb::URI", uri},
                                             {"Thumb::MTime", mtimeOf(file)},
                                             {"Thumb::Size", QByteArray::number(file.size())},
                                             {"Thumb::Image::Width", QByteArray::number(original.width())},
                                             {"Thumb::Image::Height", QByteArray::number(original.height())},
                                             {"Software", "hoshinagi"}});
    if (png.isEmpty()) return false;

    // Every folder of the cache is the owner's alone, and so is every file.
    const QString folder = root_ + u'/' + QLatin1String(size->folder);
    if (!QDir().mkpath(folder)) return false;
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(root_, ownerOnly);
    QFile::setPermissions(folder, ownerOnly);
    // Written to a temporary file in the same folder (made readable by the
    // owner only) and renamed over the name, so that no reader ever sees half
    // a thumbnail. Nothing is forced to the disk: a thumbnail lost in a crash
    // is only made again.
    QTemporaryFile out(folder + QStringLiteral("/hoshinagi-XXXXXX.png"));
    if (!out.open() || out.write(png) != png.size() || !out.flush()) return false;
    const QString name = folder + u'/' + QString::fromLatin1(md5Name(uri));
    if (std::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(name).constData()) != 0)
        return false;
    out.setAutoRemove(false);
    return true;
}

} // namespace hn
