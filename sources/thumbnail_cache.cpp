/*
 * Finds and stores thumbnails in a shared cache under root_, where each picture's thumbnail is
 * named by the MD5 of its file URI and kept in one of three size folders. find tries the size
 * classes smallest first and returns the first PNG whose URI, modification time and byte size
 * match the file and which is large enough. store writes to the smallest class the image fits in,
 * tagging it with the same keys. An empty root_ turns both off.
 */
#include "sources/thumbnail_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QUrl>

#include <array>

namespace hn {

namespace {

struct SizeClass {
    const char* folder;
    int pixels;
};
// Ordered by size, since store takes the first class that fits: an image 300 pixels on its longest
// side goes to "x-large".
constexpr std::array<SizeClass, 3> kClasses = {{{"large", 256}, {"x-large", 512}, {"xx-large", 1024}}};

// The same file path always gives the same name, so find and store meet in the same file.
QByteArray md5Name(const QByteArray& uri)
{
    return QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
}

// Whole seconds as decimal text, so the key compares byte for byte with the stored one.
QByteArray mtimeOf(const QFileInfo& file)
{
    return QByteArray::number(file.lastModified().toSecsSinceEpoch());
}

} // namespace

// XDG_CACHE_HOME counts only when it holds more than blanks; with neither variable set, the root
// is empty.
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

QImage ThumbnailCache::find(const QFileInfo& file, QSize least) const
{
    if (root_.isEmpty()) return {};
    const QByteArray uri = uriOf(file);
    const QString name = QString::fromLatin1(md5Name(uri));
    const QByteArray mtime = mtimeOf(file);
    for (const SizeClass& size : kClasses) {
        QImageReader reader(root_ + u'/' + QLatin1String(size.folder) + u'/' + name, "png");
        const QSize found = reader.size();
        if (!found.isValid()) continue;
        // The keys come before the pixels in the thumbnails file managers write,
        // so this reads no more than the header.
        if (reader.text(QStringLiteral("Thumb::URI")).toUtf8() != uri) continue;
        if (reader.text(QStringLiteral("Thumb::MTime")).toLatin1() != mtime) continue;
        const QString bytes = reader.text(QStringLiteral("Thumb::Size"));
        // A thumbnail with no size key still passes; only a differing size rejects it.
        if (!bytes.isEmpty() && bytes.toLongLong() != file.size()) continue;
        const int width = reader.text(QStringLiteral("Thumb::Image::Width")).toInt();
        const int height = reader.text(QStringLiteral("Thumb::Image::Height")).toInt();
        // A thumbnail smaller than `least` still serves when it holds the whole original: a 100×80
        // original stored at 100×80 passes even for a request of 256×256.
        const bool wholeWidth = width > 0 && found.width() >= width;
        const bool wholeHeight = height > 0 && found.height() >= height;
        if ((found.width() < least.width() && !wholeWidth) || (found.height() < least.height() && !wholeHeight))
            continue;
        QImage image;
        // A failed read falls through to the next size class.
        if (reader.read(&image)) return image;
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
    // Images longer than 1024 pixels on a side are not stored.
    if (!size) return false;

    // Every folder of the cache is the owner's alone.
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QString folder = root_ + u'/' + QLatin1String(size->folder);
    if (!QDir().mkpath(folder)) return false;
    QFile::setPermissions(root_, ownerOnly);
    QFile::setPermissions(folder, ownerOnly);

    const QByteArray uri = uriOf(file);
    QSaveFile out(folder + u'/' + QString::fromLatin1(md5Name(uri)));
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QImageWriter writer(&out, "png");
    writer.setText(QStringLiteral("Thumb::URI"), QString::fromUtf8(uri));
    writer.setText(QStringLiteral("Thumb::MTime"), QString::fromLatin1(mtimeOf(file)));
    writer.setText(QStringLiteral("Thumb::Size"), QString::number(file.size()));
    // The original's dimensions let find tell a thumbnail that holds the whole picture.
    writer.setText(QStringLiteral("Thumb::Image::Width"), QString::number(original.width()));
    writer.setText(QStringLiteral("Thumb::Image::Height"), QString::number(original.height()));
    writer.setText(QStringLiteral("Software"), QStringLiteral("hoshinagi"));
    // The quickest compression: a thumbnail is written once per picture and
    // read back from the page cache, where its size matters little.
    writer.setQuality(90);
    // cancelWriting leaves any earlier thumbnail untouched; commit replaces it only once the write
    // succeeded.
    if (!writer.write(image)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace hn
