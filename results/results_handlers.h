#pragma once
// The results window's handlers. Other folders reach them through
// the handler index (game/handlers.h).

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
