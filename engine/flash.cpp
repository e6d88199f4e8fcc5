#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void cmdKei_Click(Game&) {}
void ShowFlashVerdict(Game&) {}

}  // namespace hn
