/*
 * Compares the question's text colour and the window's background with their defaults, and keeps
 * only colours that differ.
 */
#include "training_log/log_colours.h"

#include "game/palette.h"
#include "game/player_controls.h"

namespace hn::training {

ChosenColours chosenColours(const PlayerControls& window)
{
    ChosenColours c;
    const int32_t text = window.question().foreColor();
    const int32_t background = window.window().backColor();
    // A colour set to exactly its default counts as not chosen, so its field stays empty.
    if (text != kWindowText) c.text = text;
    if (background != kWindowGreen) c.background = background;
    return c;
}

} // namespace hn::training
