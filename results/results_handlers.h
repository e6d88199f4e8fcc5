#pragma once
// The results window's handlers.
// The model binds them to the windows' events (model/wiring.cpp); another
// handler folder reaches the few it needs through game/procedures.h.

#include <cstdint>

namespace hn {

class Game;

// results/results_handlers.cpp
void cmdItiran_Click(Game& g);
void frm2_Form_Load(Game& g);
void frm2_Form_Resize(Game& g);
void cmdTxet_Click(Game& g);
void cmdCopy_Click(Game& g);
void cmdCler_Click(Game& g);
void cmdTojir_Click(Game& g);

} // namespace hn
