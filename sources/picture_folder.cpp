#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void chk2_Click(Game&) {}

}  // namespace hn
