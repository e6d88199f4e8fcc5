#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void ShowVerdict(Game&) {}

}  // namespace hn
