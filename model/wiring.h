#pragma once
// The game logic put together: every window event bound to its handler, and
// the procedures that cross handler folders. Whoever creates a Game hands it
// these.

#include "game/procedures.h"

namespace hn {

const Procedures& wiring();

} // namespace hn
