#pragma once
// How the model's units become Qt's: twips to logical pixels, colour values to
// QColor, font names and points to QFont.

#include "forms/controls.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRectF>

namespace hn::ui {

// The model's screens have 15 twips to a logical pixel (1440 twips to an inch
// at 96 dots per inch); Qt scales logical pixels for high-density screens.
constexpr double kTwipsPerPixel = 15.0;

inline double toPixels(double twips)
{
    return twips / kTwipsPerPixel;
}
inline double toTwips(double pixels)
{
    return pixels * kTwipsPerPixel;
}

// How many times larger than its model a window is drawn, for every control
// of that window: 1 until the player zooms. Positions and sizes in the model
// stay as the window definitions give them; only this conversion scales them.
double zoomOf(const Control& c);
void setZoom(const Form& form, double zoom);
// Twips of a control's window to its logical pixels, at that window's zoom.
inline double toPixels(const Control& c, double twips)
{
    return toPixels(twips) * zoomOf(c);
}

// The exact rectangle, for drawing: fractions of a pixel are kept.
QRectF pixelRectF(const Control& c);
// Whole pixels for a child widget. Each edge is rounded on its own, so that
// controls that touch in twips still touch on screen.
QRect pixelRect(const Control& c);

// An RGB value (red + 256 * green + 65536 * blue) or a system colour
// (0x80000000 + n), which follows the application's palette.
QColor toQColor(int32_t value);

// The installed face that stands in for the windows' Japanese Gothic and for
// the window default font. Found once, on first use.
const QString& gothicFace();
// Registers the face under the name the window definitions use, and makes it
// the application's default font (tooltips, dialogs).
void installFonts();
// The font at the control's window's zoom.
QFont fontFor(const Control& c);
// The font of a text box: the fixed-pitch face of the same design.
QFont boxFontFor(const Control& c);

} // namespace hn::ui
