#pragma once
// JPEG files as cameras write them: an Exif block right after the start of
// the image, with the picture's orientation and a small JPEG copy of it.
// The tests and the picture-loading benchmark both make such files.

#include <QByteArray>

namespace hn::camera {

// `jpeg` with an Exif block that records `orientation` (1 to 8) and embeds
// `thumbnail`, itself a JPEG file (none when empty). Any JFIF block the
// writer put first gives way, as cameras write none.
inline QByteArray withExif(const QByteArray& jpeg, const QByteArray& thumbnail, int orientation = 1)
{
    QByteArray tiff("II*\0", 4);
    auto put16 = [&tiff](quint16 v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)), put16(quint16(v >> 16)); };
    auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        put16(tag), put16(type), put32(1);
        if (type == 3)
            put16(quint16(value)), put16(0);
        else
            put32(value);
    };
    put32(8);
    // The picture's directory: the orientation, then where the next one is.
    put16(1);
    entry(0x0112, 3, quint32(orientation));
    const quint32 second = thumbnail.isEmpty() ? 0 : quint32(tiff.size() + 4);
    put32(second);
    if (!thumbnail.isEmpty()) {
        // The thumbnail's directory: compressed, where and how long.
        put16(3);
        const quint32 at = quint32(tiff.size() + 3 * 12 + 4);
        entry(0x0103, 3, 6);
        entry(0x0201, 4, at);
        entry(0x0202, 4, quint32(thumbnail.size()));
        put32(0);
        tiff.append(thumbnail);
    }
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF)).append(payload);

    qsizetype rest = 2;
    if (jpeg.size() > 6 && uchar(jpeg[2]) == 0xFF && uchar(jpeg[3]) == 0xE0)
        rest = 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5]));
    return jpeg.left(2) + segment + jpeg.mid(rest);
}

} // namespace hn::camera
