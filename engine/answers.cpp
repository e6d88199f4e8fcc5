#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void cmdAns_Click(Game&) {}
void txtKotae_Change(Game&) {}
void txtSeikai_Change(Game&) {}
void cmdDou_Click(Game&) {}

}  // namespace hn
