#pragma once
// Board geometry shared by the layout pass and the grid lines.

#include <cstdint>

namespace hn {

class Game;

// The height of one word row for the current item count, in whole twips:
// (board height - 970) / k, halves rounded to the even neighbour.
int16_t WordRowStep(const Game& g);

}  // namespace hn
