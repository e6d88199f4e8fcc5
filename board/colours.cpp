#include "game/game.h"
#include "game/palette.h"
#include "board/board_handlers.h"

#include <initializer_list>

namespace hn {

namespace {

// The colour of the answer cells outside word mode, as a trial start gives them.

// Opens the shared colour dialog on the colour it returned last. Nullopt when
// the player cancels; the game's state is touched only after the dialog has
// closed, since timer ticks are handled while it is open.
std::optional<int32_t> chooseColour(Game& g)
{
    if (!g.services.colours) return std::nullopt;
    const std::optional<int32_t> chosen = g.services.colours->choose(g.state.memory.cmndlg1Color);
    if (chosen) g.state.memory.cmndlg1Color = *chosen;
    return chosen;
}

}  // namespace

void cmdMojicolr_Click(Game& g)
{
    if (const std::optional<int32_t> chosen = chooseColour(g)) {
        MainWindow& f = g.windows.main;
        TestState& s = g.state.test;
        s.Mojicolr = *chosen;
        for (s.b = 0; s.b <= 2; ++s.b) {
            f.opt1[s.b].setForeColor(s.Mojicolr);
            f.opt2[s.b].setForeColor(s.Mojicolr);
        }
        for (s.b = 0; s.b <= 8; ++s.b) f.lblKotae[s.b].setForeColor(s.Mojicolr);
        for (Control* c : std::initializer_list<Control*>{&f.chk1, &f.chk2, &f.lbl0, &f.lblMsg1, &f.lblKekka,
                                                          &f.lblfrKosu, &f.lblfrTime, &f.lblSeikai1, &f.lblSeikai2,
                                                          &f.lblHank, &f.lblfra6sei, &f.lblfra6seikai,
                                                          &f.lblfr6hantei})
            c->setForeColor(s.Mojicolr);
        // Outside word mode the answer cells go back to the blue a trial start
        // gives them, so only the word cells keep the new colour.
        for (s.b = 0; s.b <= 8; ++s.b) f.lblKotae[s.b].setForeColor(f.inMode(Mode::Words) ? s.Mojicolr : kNavy);
    }
    g.windows.main.cmdStart.setFocus();
}

void cmdHaicolr_Click(Game& g)
{
    if (const std::optional<int32_t> chosen = chooseColour(g)) {
        MainWindow& f = g.windows.main;
        TestState& s = g.state.test;
        s.Haicolr = *chosen;
        for (Control* c : std::initializer_list<Control*>{&f, &f.fra1, &f.fra2, &f.fra3, &f.fra4, &f.fra5, &f.fra6,
                                                          &f.fra7, &f.chk1, &f.chk2})
            c->setBackColor(s.Haicolr);
        for (s.b = 0; s.b <= 2; ++s.b) {
            f.opt1[s.b].setBackColor(s.Haicolr);
            f.opt2[s.b].setBackColor(s.Haicolr);
        }
    }
    g.windows.main.cmdStart.setFocus();
}

}  // namespace hn
