#include "platform/controls/window_system.h"

#include <QGuiApplication>

namespace hn::ui {

bool windowSystemPlacesWindows()
{
    // "wayland" or "wayland-egl", by the platform plugin that runs.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace hn::ui
