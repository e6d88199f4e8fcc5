/*
 * Results window handlers that only load and unload it; the rest do nothing.
 */
#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void cmdItiran_Click(Game& g) { g.loadFrm2(); }
void frm2_Form_Load(Game&) {}
void frm2_Form_Resize(Game&) {}
void cmdTxet_Click(Game&) {}
void cmdCopy_Click(Game&) {}
void cmdCler_Click(Game&) {}
void cmdTojir_Click(Game& g) { g.unloadFrm2(); }

}  // namespace hn
