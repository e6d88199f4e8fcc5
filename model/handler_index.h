#pragma once
// The game logic put together: the handler index filled from every handler
// folder. Whoever creates a Game hands it this index.

#include "game/handlers.h"

namespace hn {

const HandlerIndex& handlerIndex();

} // namespace hn
