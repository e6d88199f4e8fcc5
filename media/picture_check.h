#pragma once
// Whether a picture file holds all the data its own structure announces. Qt's
// readers turn a file that was cut short into a picture with a grey or black
// part rather than an error, so the picture folder checks this itself.

#include <QIODevice>

namespace hn {

// Each reads the device from its current position to the point where the
// picture's data ends: the end-of-image marker of a JPEG, the trailer of a GIF
// (or the end of its last complete image), the last pixel row of a BMP. False
// when the data stops short of it or breaks the format's structure.
bool jpegComplete(QIODevice& in);
bool gifComplete(QIODevice& in);
// Needs the device's size(): a BMP says where its pixels begin and how many
// bytes they take.
bool bmpComplete(QIODevice& in);

} // namespace hn
