#include "training_log/log_colours.h"

#include "game/main_window.h"
#include "game/palette.h"

namespace hn::training {

ChosenColours chosenColours(const MainWindow& f)
{
    ChosenColours c;
    if (f.lblMsg1.foreColor() != kWindowText) c.text = f.lblMsg1.foreColor();
    if (f.backColor() != kWindowGreen) c.background = f.backColor();
    return c;
}

} // namespace hn::training
