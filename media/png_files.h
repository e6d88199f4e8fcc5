#pragma once
// PNG files as the thumbnail cache holds them: written quickly, with text
// chunks for the cache's keys, and those keys read back without the pixels.
// Qt's writer joins key and text with ": ", which keys such as "Thumb::URI"
// do not survive, and it tries every filter on every row to save a few
// bytes, which costs more than the rest of a thumbnail's making.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QImage>
#include <QList>

#include <utility>

namespace hn {

using PngTexts = QList<std::pair<QByteArray, QByteArray>>;

// An 8-bit RGB PNG of `image` with a tEXt chunk for each key and text, ahead
// of the pixels, compressed for speed rather than size.
// Keys are 1 to 79 Latin-1 characters; others are left out. Empty when the
// image is null.
QByteArray encodePng(const QImage& image, const PngTexts& texts);

// The uncompressed texts (tEXt, and iTXt without compression) that come before
// the pixel data, read from as much of the file's start as is given.
QHash<QByteArray, QByteArray> pngTexts(QByteArrayView head);

} // namespace hn
