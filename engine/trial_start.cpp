#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void cmdStart_Click(Game&) {}

}  // namespace hn
