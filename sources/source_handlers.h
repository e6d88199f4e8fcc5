#pragma once
// The item sources' handlers: the pools, the word list, the picture folder and the folder chooser.
// The model binds them to the windows' events (model/wiring.cpp); another
// handler folder reaches the few it needs through game/procedures.h.

#include <cstdint>

namespace hn {

class Game;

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

// sources/builtin_pictures.cpp
// Puts the 100 built-in pictures, embedded in the program, into img2(0..99).
void LoadBuiltinPictures(Game& g);

} // namespace hn
