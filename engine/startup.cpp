#include "game/game.h"
#include "engine/trial_handlers.h"
#include "game/procedures.h"

namespace hn {

void Form_Load(Game& g)
{
    MainWindow& f = g.windows.main;
    // The window is not shown yet, so neither size raises Resize; the first
    // showing lays the board out for the size chosen here.
    f.setHeight(7000);
    f.setWidth(8800);
    // The definition holds other values, so both assignments run the change
    // handlers, which set t and k and lay the board out for nine items.
    f.hsclTime.setValue(1000);
    f.hsclKosu.setValue(9);
    // Both are selected in the definition already: these raise no Click.
    f.opt1[1].setValue(true);
    f.modeButton(Mode::Numbers).setValue(true);
    g.state.test.aka = 9;
    f.lblSu[0].setLeft(360);
    f.lblSu[0].setTop(480);
    g.procedures.PlaceDigitCells(g);
    g.procedures.SetBuiltinWords(g);
}

}  // namespace hn
