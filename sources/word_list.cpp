#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void chk1_Click(Game&) {}

}  // namespace hn
