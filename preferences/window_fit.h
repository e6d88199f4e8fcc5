#pragma once
// A window large enough for the board size the player chose. The layout
// centres the board and its panels in the window and keeps the settings panel
// at its right edge, so a large board in a small window runs over the
// settings panel and off the window's edges. Growing the window, as the
// player would by dragging its corner, lets the same layout place everything
// whole.

#include <QSizeF>

namespace hn {
class Game;
class PlayerControls;
} // namespace hn

namespace hn::preferences {

// How much the window must grow, in twips, so that every panel lies inside
// its client area and the board and the panels beside it stay clear of the
// settings panel. `border` is what the window's outer size holds beyond its
// client area. Zero where it fits already.
QSizeF growthToShowEverything(const PlayerControls& controls, QSizeF border);

// Grows the window by that much, through the window's own resize, and
// returns whether it grew. A window already large enough stays as it is.
bool growToShowEverything(Game& game, QSizeF border);

} // namespace hn::preferences
