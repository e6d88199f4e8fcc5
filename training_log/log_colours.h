#pragma once
// The log window wears the colours the player chose for the game and,
// for a colour not chosen, the desktop's.

#include <cstdint>
#include <optional>

namespace hn {
class PlayerControls;
}

namespace hn::training {

struct ChosenColours {
    std::optional<int32_t> text;       // an RGB value (red + 256 green + 65536 blue)
    std::optional<int32_t> background; // likewise
};

// A colour counts as chosen once the main window wears something other than
// its own default: the window's background, the question's text colour.
ChosenColours chosenColours(const PlayerControls& window);

} // namespace hn::training
