#pragma once

namespace hn {

class Game;

// Puts the 100 built-in pictures, embedded in the program, into img2(0..99).
void LoadBuiltinPictures(Game& g);

}  // namespace hn
