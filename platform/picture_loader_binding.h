#pragma once
// Ties the picture decoder to the screen: pictures are decoded for the pixel
// ratio of the main window's screen, under a busy cursor.

#include "sources/image_files.h"

#include <functional>

class QWidget;

namespace hn::ui {

// `window` gives the main window, or null before it exists.
void bindPictureLoader(ImageFileLoader& loader, std::function<QWidget*()> window);

} // namespace hn::ui
