#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void Form_Load(Game&) {}

}  // namespace hn
