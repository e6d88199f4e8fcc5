#pragma once
// What the window system lets a program do with its windows. On Wayland the
// compositor places every window and decides how large a full-screen window
// is: a program asks for full screen and is told its size, and a position it
// asks for is not taken. Elsewhere (X11, Qt's offscreen platform) the program
// places its windows itself.

namespace hn::ui {

// Whether the window system places the windows and sizes full screen itself.
bool windowSystemPlacesWindows();

} // namespace hn::ui
