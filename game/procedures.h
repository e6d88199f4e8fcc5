#pragma once
// What the hub needs from the handler folders without linking them: the few
// procedures that one handler folder calls in another, and the binding of
// each window's events to its handlers. The model fills this once
// (model/wiring.cpp), where every handler folder is in sight; the handler
// folders never include each other.

#include <cstdint>

namespace hn {

class Game;

struct Procedures {
    // board/: the frame lines of the board; the digit cells' places.
    void (*DrawGridLines)(Game& g) = nullptr;
    void (*PlaceDigitCells)(Game& g) = nullptr;
    // sources/: the built-in words back in the pool; the number of pool
    // entries a picture or word trial may draw from.
    void (*SetBuiltinWords)(Game& g) = nullptr;
    int16_t (*DrawRange)(const Game& g) = nullptr;
    // sources/: the 100 built-in pictures into img2(0..99), once per game.
    void (*LoadBuiltinPictures)(Game& g) = nullptr;

    // model/wiring.cpp: binds a window's events to its handlers, once per window.
    void (*wireMainWindow)(Game& g) = nullptr;
    void (*wireResultsWindow)(Game& g) = nullptr;
};

} // namespace hn
