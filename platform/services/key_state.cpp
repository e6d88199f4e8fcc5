/*
 * Asks the X server itself whether a key is down at this moment. There is no answer without X
 * support, an X connection or a reply.
 */
#include "platform/services/key_state.h"

#include <QGuiApplication>

#ifdef HOSHINAGI_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace hn::ui {

std::optional<bool> keyHeldNow(quint32 nativeScanCode)
{
#ifdef HOSHINAGI_XCB
    // X key codes run from 8 to 255; the server's key map has a bit for each.
    if (nativeScanCode < 8 || nativeScanCode > 255) return std::nullopt;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    xcb_query_keymap_reply_t* keys = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!keys) return std::nullopt;
    // The key map holds one bit per key code, eight to a byte; for example, code 38 is bit 6 of
    // byte 4.
    const bool held = (keys->keys[nativeScanCode / 8] >> (nativeScanCode % 8)) & 1;
    std::free(keys);
    return held;
#else
    Q_UNUSED(nativeScanCode);
    return std::nullopt;
#endif
}

} // namespace hn::ui
