#pragma once
// Puts the game's windows on screen: each form the game loads gets its real
// window, which goes again when the form unloads, and a window's close box
// is the game's to handle.

#include "game/game.h"
#include "platform/frame/screen.h"

#include <functional>

namespace hn::ui {

// `dress` may give a newly built window what the model does not hold (its icon, its place).
void showGame(Game& game, Screen& screen, std::function<void(Form&, FormWindow&)> dress = {});

} // namespace hn::ui
