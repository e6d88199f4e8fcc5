#pragma once
// Ties the picture loader to the screen and the desktop: pictures are decoded
// for the pixel ratio of the main window's screen, through the desktop's
// shared thumbnail cache, under a busy cursor that gives way to a progress
// window with a cancel button when a load takes longer than a second.

#include "media/image_files.h"

#include <functional>

class QWidget;

namespace hn::ui {

// `window` gives the main window, or null before it exists.
void bindPictureLoader(ImageFileLoader& loader, std::function<QWidget*()> window);

} // namespace hn::ui
