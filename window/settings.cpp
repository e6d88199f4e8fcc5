#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void opt2_Click(Game&, int) {}
void hsclKosu_Change(Game&) {}
void hsclKosu_Scroll(Game&) {}
void hsclTime_Change(Game&) {}
void hsclTime_Scroll(Game&) {}
void Form_Click(Game&) {}
void cmdClear_Click(Game&) {}
void cmdEnd_Click(Game& g) { g.end(); }

}  // namespace hn
