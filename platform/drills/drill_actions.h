#pragma once
// Binds ゲーム → フラッシュ暗算… to the drill's window, made when first
// chosen, and keeps the drill's adaptive time with 自動で難しさを調整.

#include "drills/flash_drill.h"
#include "drills/sound_cues.h"
#include "platform/drills/screen_frame_clock.h"

namespace hn::ui {

class MenuBar;

void bindDrill(MenuBar& menus, FlashDrill& drill, ScreenFrameClock& clock);

// 設定 → 音 switches the sound cues, the drill's among them.
void bindSound(MenuBar& menus, SoundCues& cues, FlashDrill& drill);
// The drill's cues go to the sound cues, handed in as far ahead as the sound
// asks (also for the benchmark, which has no menu).
void playDrillCues(SoundCues& cues, FlashDrill& drill);

} // namespace hn::ui
