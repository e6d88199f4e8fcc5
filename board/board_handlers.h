#pragma once
// The board's handlers: layout, grid lines, mode/count/time settings and colours.
// The model binds them to the windows' events (model/wiring.cpp); another
// handler folder reaches the few it needs through game/procedures.h.

#include <cstdint>

namespace hn {

class Game;

// board/layout.cpp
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

// board/grid_lines.cpp
void DrawGridLines(Game& g);
void cmdLin_Click(Game& g);

// board/settings.cpp
void opt2_Click(Game& g, int index);
void hsclKosu_Change(Game& g);
void hsclKosu_Scroll(Game& g);
void hsclTime_Change(Game& g);
void hsclTime_Scroll(Game& g);
void Form_Click(Game& g);
void cmdClear_Click(Game& g);
void cmdEnd_Click(Game& g);

// board/colours.cpp
void cmdMojicolr_Click(Game& g);
void cmdHaicolr_Click(Game& g);

} // namespace hn
