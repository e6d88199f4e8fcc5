#pragma once
// Binds ゲーム → フラッシュ暗算… to the drill's window, made when first
// chosen, and keeps the drill's adaptive time with 自動で難しさを調整.

#include "drills/flash_drill.h"
#include "platform/drills/screen_frame_clock.h"

namespace hn::ui {

class MenuBar;

void bindDrill(MenuBar& menus, FlashDrill& drill, ScreenFrameClock& clock);

} // namespace hn::ui
