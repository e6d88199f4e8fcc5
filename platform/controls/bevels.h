#pragma once
// The classic three-dimensional edges the window definitions were drawn with:
// raised buttons, sunken boxes and etched frame lines, one or two pixels wide.

#include <QColor>
#include <QRect>

class QPainter;

namespace hn::ui {

// A raised face (a button, a scroll arrow, a thumb) filled in `face`; pressed, it is sunken flat.
void drawRaisedFace(QPainter& p, const QRect& r, const QColor& face, bool pressed);
void drawSunkenEdge(QPainter& p, const QRect& r);
void drawEtchedEdge(QPainter& p, const QRect& r);

} // namespace hn::ui
