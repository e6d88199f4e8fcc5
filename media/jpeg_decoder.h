#pragma once
// Decoding a JPEG held in memory with libjpeg, at the smallest of the scales
// libjpeg decodes to directly (an eighth, a quarter, a half, whole) that is
// still large enough, and telling in the same pass whether the file was whole.

#include "media/jpeg_header.h"

#include <QByteArrayView>
#include <QImage>

namespace hn {

enum class JpegOutcome {
    Decoded,
    CutShort,    // the data stops before the end-of-image marker
    Broken,      // libjpeg refused the data
    Unsupported, // a colour space this decoder leaves to Qt's reader (CMYK)
};

struct JpegDecoding {
    JpegOutcome outcome = JpegOutcome::Broken;
    QImage image; // as stored, before the Exif orientation is applied
};

// The scale denominator (1, 2, 4 or 8) that gives at least `least` pixels in
// each direction, or the picture's own size where it is smaller.
int jpegScaleFor(QSize size, QSize least);

// The memory a decode at that scale takes beyond the file's own bytes: the
// output picture, and for a progressive file every coefficient of the whole
// picture, which it keeps until its last scan.
qint64 jpegDecodingBytes(const JpegFrame& frame, QSize least);

JpegDecoding decodeJpeg(QByteArrayView data, QSize least);

} // namespace hn
