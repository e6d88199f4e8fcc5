/*
 * Defines window-layout and placement handlers for the game, each with an empty body, so any call
 * leaves the game unchanged.
 */
#include "engine/game.h"
#include "engine/handlers.h"

namespace hn {

void Form_Resize(Game&) {}
void opt1_Click(Game&, int) {}
void SetSizeSmall(Game&) {}
void SetSizeMedium(Game&) {}
void SetSizeLarge(Game&) {}
void ArrangePanels(Game&) {}
void PlaceDigitCells(Game&) {}
void PlacePictureCells(Game&) {}
void PlaceCellNumbers(Game&) {}
void PlaceWordCells(Game&) {}
void PlacementRun(Game&) {}

}  // namespace hn
