#pragma once
// Decoding the pictures of a picture folder. The program and the scenario
// runner decode real files (sources/image_files.h); tests may hand in fakes.

#include <QImage>
#include <QSize>
#include <QStringList>

#include <vector>

namespace hn {

class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // Decodes the files at `paths` and returns one image per path, in order.
    // Each picture is decoded no larger than `fit` logical pixels in either
    // direction, since nothing shows it larger. A null image marks a file that
    // could not be read, is not a JPEG, GIF or BMP picture, is cut short, or
    // declares a size too large to decode. Every file before the first
    // failure is decoded; the files after it may be left null unread.
    virtual std::vector<QImage> load(const QStringList& paths, QSize fit) = 0;
};

} // namespace hn
