/*
 * Two game handlers with empty bodies; calling either leaves the game unchanged.
 */
#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void DrawGridLines(Game&) {}
void cmdLin_Click(Game&) {}

}  // namespace hn
