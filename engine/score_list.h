#pragma once
// What the number verdict and the flash verdict share: the rounding of their
// figures and the way a finished record joins the score list.

#include "game/trial_kind.h"

#include <QString>

#include <cstdint>

namespace hn {

class Game;

// Rounds to the nearest integer, a half to the even neighbour (6.5 gives 6,
// 7.5 gives 8), whatever rounding mode the floating-point unit is in.
double roundHalfEven(double x);

// Numbers the record in `seiseki` with the next record number and appends it
// to the score list as a new line. The record number stops at the largest
// 16-bit value instead of wrapping to a negative one.
void appendScoreRecord(Game& g);

// Tells the game's listeners that the current trial was scored, with the
// record just appended.
void announceScoredTrial(Game& g, TrialKind kind, int correct, bool success);

}  // namespace hn
