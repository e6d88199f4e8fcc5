#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void SetBuiltinWords(Game&) {}
int16_t DrawRange(const Game&) { return 100; }

}  // namespace hn
