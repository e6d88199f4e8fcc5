#pragma once
// Decoding one picture file for the game: read once, checked for being whole
// in the same pass, decoded no larger than it is shown, and kept as a small
// compressed file until a trial draws it.

#include "forms/controls.h"
#include "media/memory_budget.h"
#include "media/thumbnail_cache.h"

#include <QImage>
#include <QString>

namespace hn {

// The size a picture of `picture` pixels is shown at when the place holds
// `most`: each direction no larger than the place, and never enlarged. The
// picture is squeezed, not cropped, since the game stretches every picture to
// a square anyway.
QSize shownSize(QSize picture, QSize most);

struct PictureFile {
    QImage shown;   // at shownSize(), null when the file cannot be used
    QImage keeper;  // a copy with the picture's proportions, worth keeping in the thumbnail cache; may be null
    QSize original; // the picture's own size, upright
    // A thumbnail's own small file, to be held as it is in place of `shown`
    // (which is then null) and drawn at `heldSize`; empty otherwise.
    QByteArray held;
    QSize heldSize;
};

// Decodes one JPEG, GIF or BMP file (told apart by content, not by name). The
// result is null when the file is missing, not a plain file, of another kind,
// cut short, broken, or declares more pixels than can safely be decoded.
// `cache`, when given, is asked first, and a small enough thumbnail from it
// comes back as `held`, not decoded; `budget`, when given, holds the memory
// the decoding takes.
PictureFile readPictureFile(const QString& path, QSize most, MemoryBudget* budget = nullptr,
                            const ThumbnailCache* cache = nullptr);

// The picture at shownSize(), or a null image; the tests and the fuzzer use
// it. No cache is asked, so the result is never `held`.
QImage decodePicture(const QString& path, QSize most);

// The small file a picture is held as until a trial draws it: PNG for
// drawings (few colours or transparency, where JPEG would smear the edges),
// JPEG for photos.
QByteArray compressForHolding(const QImage& image);

} // namespace hn
