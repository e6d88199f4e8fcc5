#include "game/game.h"
#include "engine/trial_handlers.h"
#include "game/procedures.h"
#include "game/numbers.h"

#include <algorithm>
#include <limits>

namespace hn {

namespace {

// How many answer cells a number trial opens for its item count: a full row
// of the board's grid for every row the digits reach.
int answerCells(int k)
{
    if (k >= 7) return 9;
    if (k >= 4) return 6;
    return std::max(k, 0);
}

void endNumberDisplay(Game& g)
{
    MainWindow& f = g.windows.main;
    f.tmr1.setInterval(0);
    f.lblMsg1.setVisible(true);
    for (int b = 0; b <= 8; ++b) f.lblSu[b].setVisible(false);
    for (int b = 0; b < answerCells(g.state.test.k); ++b) {
        f.lblKotae[b].setCaption(QString());
        f.lblKotae[b].setVisible(true);
        f.lblKotae[b].setBackStyle(1);
    }
    f.fra5.setVisible(true);
    f.txtKotae.setVisible(true);
    f.txtKotae.setFocus();
    f.txtMei[1].setVisible(true);
    f.lblHank.setVisible(true);
}

void numberTick(Game& g)
{
    TestState& s = g.state.test;
    if (g.state.memory.owari) endNumberDisplay(g);
    // The tick that first reaches t - 50 only arms the ending, so the digits
    // stay up until the tick at or after t; the ending tick disarms it again.
    s.tk = static_cast<int16_t>(std::min<int>(s.tk + 50, std::numeric_limits<int16_t>::max()));
    if (s.tk >= s.t - 50) g.state.memory.owari = !g.state.memory.owari;
}

void endItemDisplay(Game& g)
{
    MainWindow& f = g.windows.main;
    TestState& s = g.state.test;
    g.state.memory.hyoji = 0;
    f.tmr1.setInterval(0);
    f.img0.setVisible(false);
    f.lbl0.setVisible(false);
    f.lblMsg1.setVisible(true);
    if (!f.fra6.visible()) {
        f.fra4.setVisible(true);
        f.cmdAns.setFocus();
        f.lblSeikai1.setCaption(QStringLiteral("の自己採点＝ ") + numberText(int32_t{s.k}) + QStringLiteral("個中"));
    }
    if (f.fra6.visible()) f.txtfra8kei.setFocus();
    if (s.suji == 0 && f.fra6.visible()) f.lblfr6hantei.setCaption(QStringLiteral("数字の行はありません"));
    g.procedures.DrawGridLines(g);
}

void itemTick(Game& g)
{
    MainWindow& f = g.windows.main;
    int16_t& hyoji = g.state.memory.hyoji;
    if (hyoji >= 0 && hyoji < 9) {
        if (f.inMode(Mode::Pictures)) {
            f.img0.setPicture(f.img1[hyoji].picture());
            f.img0.setVisible(true);
        } else {
            f.lbl0.setCaption(f.lblKotae[hyoji].caption());
            f.lbl0.setVisible(true);
        }
    }
    ++hyoji;
    if (hyoji > g.state.test.k) endItemDisplay(g);
}

}  // namespace

void tmr1_Timer(Game& g)
{
    if (g.windows.main.inMode(Mode::Numbers))
        numberTick(g);
    else
        itemTick(g);
}

void cmdAppear_MouseDown(Game& g, int)
{
    MainWindow& f = g.windows.main;
    if (!f.inMode(Mode::Numbers)) return;
    f.tmr2.setInterval(50);
    for (int b = 0; b < g.state.test.k; ++b) f.lblSu[b].setVisible(true);
    for (int b = 0; b <= 8; ++b) f.lblKotae[b].setVisible(false);
}

void tmr2_Timer(Game& g)
{
    // The peek time is a 16-bit count: a peek of more than half a minute
    // stays at the largest value instead of wrapping to a negative time.
    g.state.test.t2 = static_cast<int16_t>(std::min<int>(g.state.test.t2 + 50, std::numeric_limits<int16_t>::max()));
}

void cmdAppear_MouseUp(Game& g, int)
{
    MainWindow& f = g.windows.main;
    if (!f.inMode(Mode::Numbers)) return;
    f.tmr2.setInterval(0);
    for (int b = 0; b <= 8; ++b) f.lblSu[b].setVisible(false);
    EndPeek(g);
    if (f.txtKotae.visible() && f.fra5.visible())
        f.txtKotae.setFocus();
    else
        f.cmdStart.setFocus();
}

void EndPeek(Game& g)
{
    // Captions, colours and backgrounds stay: typed digits and their marks
    // come back as they were.
    for (int b = 0; b < answerCells(g.state.test.k); ++b) g.windows.main.lblKotae[b].setVisible(true);
}

}  // namespace hn
