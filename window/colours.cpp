/*
 * Defines the click handlers cmdMojicolr_Click and cmdHaicolr_Click, each taking the game and
 * leaving it unchanged.
 */
#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void cmdMojicolr_Click(Game&) {}
void cmdHaicolr_Click(Game&) {}

}  // namespace hn
