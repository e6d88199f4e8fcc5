#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void tmr1_Timer(Game&) {}
void cmdAppear_MouseDown(Game&, int) {}
void cmdAppear_MouseUp(Game&, int) {}
void tmr2_Timer(Game&) {}
void EndPeek(Game&) {}

}  // namespace hn
