#pragma once
// The menu bar's overflow icons are made when first drawn, not when asked for.
//
// A menu bar asks the style for its overflow button's icon as it is built,
// and the toolkit makes an icon from a file by asking every image-format
// plugin whether it can read it: a dozen libraries loaded before the first
// frame, for a button that shows only when the window is too narrow for its
// menus. Behind this style the icon looks the same, and costs nothing until
// something paints it.

class QStyle;

namespace hn::ui {

// The application's style with the menu bar's overflow icons made on first use. The
// caller hands it to QApplication::setStyle, which takes it over.
QStyle* styleWithLazyIcons();

} // namespace hn::ui
