#pragma once
// Every event handler and private procedure of the two windows. Each group is
// defined in the file named above it; engine/wiring.cpp connects the events.

#include <cstdint>

namespace hn {

class Game;

// engine/startup.cpp
void Form_Load(Game& g);

// window/layout.cpp
void Form_Resize(Game& g);
void opt1_Click(Game& g, int index);
void SetSizeSmall(Game& g);
void SetSizeMedium(Game& g);
void SetSizeLarge(Game& g);
void ArrangePanels(Game& g);
void PlaceDigitCells(Game& g);
void PlacePictureCells(Game& g);
void PlaceCellNumbers(Game& g);
void PlaceWordCells(Game& g);
// The placement run: digit, picture, number and word cells, then the grid lines.
void PlacementRun(Game& g);

// window/grid_lines.cpp
void DrawGridLines(Game& g);
void cmdLin_Click(Game& g);

// window/settings.cpp
void opt2_Click(Game& g, int index);
void hsclKosu_Change(Game& g);
void hsclKosu_Scroll(Game& g);
void hsclTime_Change(Game& g);
void hsclTime_Scroll(Game& g);
void Form_Click(Game& g);
void cmdClear_Click(Game& g);
void cmdEnd_Click(Game& g);

// window/colours.cpp
void cmdMojicolr_Click(Game& g);
void cmdHaicolr_Click(Game& g);

// engine/trial_start.cpp
void cmdStart_Click(Game& g);

// engine/presentation.cpp
void tmr1_Timer(Game& g);
void cmdAppear_MouseDown(Game& g, int button);
void cmdAppear_MouseUp(Game& g, int button);
void tmr2_Timer(Game& g);
void EndPeek(Game& g);

// engine/answers.cpp
void cmdAns_Click(Game& g);
void txtKotae_Change(Game& g);
void txtSeikai_Change(Game& g);
void cmdDou_Click(Game& g);

// engine/verdict.cpp
void ShowVerdict(Game& g);

// engine/flash.cpp
void cmdKei_Click(Game& g);
void ShowFlashVerdict(Game& g);

// sources/pools.cpp
void SetBuiltinWords(Game& g);
// The number of pool entries a picture or word trial may draw from.
int16_t DrawRange(const Game& g);

// sources/word_list.cpp
void chk1_Click(Game& g);

// sources/picture_folder.cpp
void chk2_Click(Game& g);

// sources/chooser.cpp
void cmdPath_Click(Game& g);

// results/results_window.cpp
void cmdItiran_Click(Game& g);
void frm2_Form_Load(Game& g);
void frm2_Form_Resize(Game& g);
void cmdTxet_Click(Game& g);
void cmdCopy_Click(Game& g);
void cmdCler_Click(Game& g);
void cmdTojir_Click(Game& g);

// engine/wiring.cpp
void wireFrm1(Game& g);
void wireFrm2(Game& g);

}  // namespace hn
