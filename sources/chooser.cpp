#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void cmdPath_Click(Game&) {}

}  // namespace hn
