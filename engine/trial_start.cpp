#include "game/game.h"
#include "game/palette.h"
#include "engine/trial_handlers.h"
#include "game/procedures.h"
#include "game/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hn {

namespace {

// Number-mode answer cells, and every word cell outside word mode, are drawn
// in a fixed dark blue.

// A whole number in offset .. offset + range - 1 from the generator. The
// generator never returns 1, but a value just below it could still round up
// in the arithmetic; the clamp keeps every draw inside its pool.
int16_t drawOne(RandomSource& random, int range, int offset)
{
    const double r = random.next();
    const auto d = static_cast<int>(std::floor(range * r + offset));
    return static_cast<int16_t>(std::clamp(d, offset, offset + range - 1));
}

// Draws cells 0 .. count - 1 with values in `offset` .. `offset` + range - 1,
// each drawn again until it differs from every earlier cell.
std::array<int16_t, 9> drawDistinct(RandomSource& random, int count, int range, int offset)
{
    std::array<int16_t, 9> d{};
    for (int b = 0; b < count; ++b) {
        bool repeated = true;
        while (repeated) {
            d[b] = drawOne(random, range, offset);
            repeated = std::find(d.begin(), d.begin() + b, d[b]) != d.begin() + b;
        }
    }
    return d;
}

void resetBoard(Game& g)
{
    MainWindow& f = g.windows.main;
    const TestState& s = g.state.test;
    for (int b = 0; b <= 8; ++b) {
        f.img1[b].setVisible(false);
        f.lblBan[b].setVisible(false);
        f.lblSu[b].setVisible(false);
        f.lblSu[b].setForeColor(s.Mojicolr);
        f.lblKotae[b].setVisible(false);
        f.lblKotae[b].setForeColor(f.inMode(Mode::Words) ? s.Mojicolr : kNavy);
    }
    g.state.test.aka = 0;
    f.lblKekka.setCaption(QString());
    f.lblKekka.setVisible(false);
    // The question goes before the answer boxes are emptied: emptying the
    // self-score box raises its change handling, which scores only while the
    // question is on the board.
    f.lblMsg1.setVisible(false);
    f.fra4.setVisible(false);
    f.fra5.setVisible(false);
    f.txtKotae.setText(QString());
    f.txtSeikai.setText(QString());
    f.txtfra8kei.setText(QString());
    f.lblfra6seikai.setCaption(QStringLiteral("？"));
    f.lblfr6hantei.setCaption(QString());
    g.state.test.fra6kei = 0;
    g.state.test.suji = 0;
    g.state.memory.hyoji = 0;
    g.state.memory.owari = false;
}

void startNumberTrial(Game& g)
{
    MainWindow& f = g.windows.main;
    TestState& s = g.state.test;
    // All nine cells get a digit, also those beyond k, so the board always
    // holds a full order of 1 to 9.
    const auto d = drawDistinct(*g.services.random, 9, 9, 1);
    for (int b = 0; b <= 8; ++b) f.lblSu[b].setCaption(numberText(int32_t{d[b]}));
    for (int b = 0; b < s.k; ++b) f.lblSu[b].setVisible(true);
    s.t2 = 0;
    s.tk = 0;
    f.tmr1.setInterval(50);
}

void startItemTrial(Game& g)
{
    MainWindow& f = g.windows.main;
    TestState& s = g.state.test;
    const int count = std::clamp<int>(s.k, 0, 9);
    // The pools promise at least nine entries; the bounds keep a faulty range
    // from hanging the distinct draw or reaching past the pool's end.
    const int range = std::clamp<int>(g.procedures.DrawRange(g), std::max(count, 1), 100);
    const auto d = drawDistinct(*g.services.random, count, range, 0);
    const bool pictures = f.inMode(Mode::Pictures);
    for (int b = 0; b < count; ++b) {
        if (pictures) {
            f.img1[b].setPicture(s.Swithlst ? f.img3[d[b]].picture() : f.img2[d[b]].picture());
            // A picture from the player's folder is held compressed; decoding
            // it now, beside the presentation, has it ready by its tick.
            if (f.img1[b].picture()) f.img1[b].picture()->prepare();
        } else {
            f.lblKotae[b].setCaption(g.state.Kotoba[static_cast<size_t>(d[b])]);
            double value = 0;
            if (isNumberWord(f.lblKotae[b].caption(), &value)) {
                s.fra6kei += value;
                ++s.suji;
            }
        }
    }
    // The single display takes the board; the frame lines come back when the
    // presentation ends.
    for (int i = 0; i <= 7; ++i) f.Line1[i].setVisible(false);
    f.tmr1.setInterval(s.t);
}

}  // namespace

void cmdStart_Click(Game& g)
{
    ++g.state.trialsStarted;
    resetBoard(g);
    g.services.random->reseed();
    if (g.windows.main.inMode(Mode::Numbers))
        startNumberTrial(g);
    else
        startItemTrial(g);
}

}  // namespace hn
