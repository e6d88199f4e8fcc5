#pragma once
// What a JPEG says about itself before its compressed data: the frame (size,
// coding, how its colours are sampled) and the Exif block, which holds the
// picture's orientation and the small copy of the picture that cameras embed.

#include <QByteArrayView>
#include <QSize>

namespace hn {

struct JpegFrame {
    QSize size; // empty when no frame header came before the first scan
    bool progressive = false;
    int components = 0;
    // Samples of all components together per pixel of the picture: 3 for
    // colour at full resolution, 1.5 for the usual halved chroma, 1 for grey.
    double samplesPerPixel = 0;
};

struct ExifFacts {
    // 1 to 8 as Exif numbers them; 1 is upright and unmirrored.
    int orientation = 1;
    // The embedded JPEG, a view into the data the facts were read from;
    // empty when there is none.
    QByteArrayView thumbnail;
};

struct JpegHeader {
    JpegFrame frame;
    ExifFacts exif;
};

// Walks the markers from the start of the image to its first scan. Anything
// that does not parse is left at its default, never read past the data.
JpegHeader readJpegHeader(QByteArrayView data);

// Reads an Exif block's TIFF structure (the APP1 payload after "Exif\0\0").
ExifFacts readExif(QByteArrayView tiff);

} // namespace hn
