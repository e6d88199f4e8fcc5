/*
 * Hooks the picture loader to the GUI: pictures are decoded for the main window's pixel ratio, and
 * a wait cursor shows while loading.
 */
#include "platform/picture_loader_binding.h"

#include <QApplication>
#include <QWidget>

namespace hn::ui {

void bindPictureLoader(ImageFileLoader& loader, std::function<QWidget*()> window)
{
    loader.pixelRatio = [window] {
        QWidget* w = window ? window() : nullptr;
        // Before the window exists, the application's own ratio stands in.
        return w ? w->devicePixelRatioF() : qApp->devicePixelRatio();
    };
    loader.busy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
}

} // namespace hn::ui
