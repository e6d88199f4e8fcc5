#pragma once
// Whether the window system holds a key down at this moment, asked of the
// window system itself rather than read from the key events that came so far.

#include <QtGlobal>

#include <optional>

namespace hn::ui {

// `nativeScanCode` is the key event's own (on X, the key code). Nothing is
// known where the window system does not say (no X server, no code).
std::optional<bool> keyHeldNow(quint32 nativeScanCode);

} // namespace hn::ui
