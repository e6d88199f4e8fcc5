#pragma once
// The steps the player zooms the main window in, as percentages, and the
// zoom that fits a window to a screen.

#include <QSizeF>

namespace hn::preferences {

constexpr int kSmallestZoom = 100;
constexpr int kLargestZoom = 300;

// The next step above `percent` that is no larger than `limit` (the largest
// zoom the screen holds); `percent` itself where there is none.
int zoomedIn(int percent, int limit = kLargestZoom);
// The next step below `percent`, never below 100.
int zoomedOut(int percent);
// A step for any value read back from outside: the nearest step, 100 for
// anything that is no zoom at all.
int nearestStep(int percent);
// The largest zoom at which `client` (pixels at 100 %) fits inside `screen`,
// whatever the steps; 1 for sizes that are empty.
double fittingZoom(QSizeF client, QSizeF screen);

} // namespace hn::preferences
