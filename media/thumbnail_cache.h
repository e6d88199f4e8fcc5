#pragma once
// The desktop's shared thumbnail cache, as file managers keep it: PNG copies
// of pictures in sizes up to 256, 512 and 1024 pixels, named by the MD5 of the
// picture's URI and valid while the picture keeps the modification time they
// record. Reading one is far quicker than decoding a large photo again.

#include <QFileInfo>
#include <QImage>
#include <QString>

namespace hn {

class ThumbnailCache {
public:
    // A cache rooted at `root` (the folder that holds large/, x-large/, ...).
    explicit ThumbnailCache(QString root) : root_(std::move(root)) {}
    // $XDG_CACHE_HOME/thumbnails, or ~/.cache/thumbnails when it is unset or
    // blank; empty when neither can be told.
    static QString sharedRoot();

    // The picture's URI as the cache names it: file:// and the absolute path,
    // percent-encoded.
    static QByteArray uriOf(const QFileInfo& file);

    // A thumbnail as it is stored: its PNG file and the size it declares.
    struct Found {
        QByteArray png; // empty when there is none
        QSize size;
    };

    // The smallest valid thumbnail of `file` that is at least `least` pixels
    // in each direction (or the picture's own size, where the thumbnail
    // records it and it is smaller), not decoded: a whole PNG, ending as one,
    // no larger than the largest class.
    Found find(const QFileInfo& file, QSize least) const;

    // Stores `image`, a copy of `file` scaled with its proportions kept and
    // `original` its own size, in the smallest size class that holds it;
    // nothing when it is larger than the largest class. Written as file
    // managers write them: into a temporary file that is then renamed, so
    // that no reader sees half a thumbnail, readable by the owner only.
    bool store(const QFileInfo& file, const QImage& image, QSize original) const;

    // The size, proportions kept, of the smallest thumbnail class that still
    // gives `least` pixels in each direction of a picture of `picture`
    // pixels; an invalid size when even the largest class cannot.
    static QSize classSizeFor(QSize picture, QSize least);

private:
    QString root_;
};

} // namespace hn
