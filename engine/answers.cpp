#include "game/game.h"
#include "game/palette.h"
#include "engine/trial_handlers.h"
#include "game/procedures.h"
#include "engine/score_list.h"
#include "game/numbers.h"

#include <cmath>
#include <limits>

namespace hn {

namespace {


// A red mark would vanish in a reddish text colour, so those colours get a
// white one; on a red background the correct digit is marked instead.
void markWrongCell(Game& g, int i)
{
    MainWindow& f = g.windows.main;
    const TestState& s = g.state.test;
    const int32_t text = s.Mojicolr;
    if (s.Haicolr == kRed)
        f.lblSu[i].setForeColor(kPink);
    else if (text == kRed || text == kPink || text == kOrange || text == kAmber || text == kRose)
        f.lblKotae[i].setForeColor(kWhite);
    else
        f.lblKotae[i].setForeColor(kRed);
}

void revealWords(Game& g)
{
    MainWindow& f = g.windows.main;
    const TestState& s = g.state.test;
    f.lbl0.setVisible(false);
    for (int i = 0; i < s.k; ++i) {
        f.lblBan[i].setVisible(true);
        f.lblKotae[i].setVisible(true);
    }
    g.procedures.DrawGridLines(g);
    if (f.fra6.visible() && s.suji > 0) {
        ShowFlashVerdict(g);
        // The total is shown only now, once the typed one has been judged.
        ShowFlashTotal(g);
    }
    if (f.fra4.visible()) f.txtSeikai.setFocus();
}

void revealPictures(Game& g)
{
    MainWindow& f = g.windows.main;
    f.img0.setVisible(false);
    for (int i = 0; i < g.state.test.k; ++i) {
        f.img1[i].setVisible(true);
        f.lblBan[i].setVisible(true);
    }
    f.txtSeikai.setFocus();
}

void checkDigits(Game& g)
{
    MainWindow& f = g.windows.main;
    TestState& s = g.state.test;
    // The digit cells hold "0" until the first number trial draws them:
    // before that there is nothing to check.
    if (plainValue(f.lblSu[0].caption()) == 0.0) return;
    s.aka = 0;
    f.tmr1.setInterval(0);
    for (int i = 0; i < s.k; ++i) f.lblSu[i].setVisible(true);
    for (int i = 0; i < s.k; ++i) {
        const QString typed = s.Kotae.mid(i, 1);
        if (leadingValue(f.lblSu[i].caption()) != leadingValue(typed)) {
            markWrongCell(g, i);
            ++s.aka;
        }
    }
    ShowVerdict(g);
}

}  // namespace

void cmdAns_Click(Game& g)
{
    MainWindow& f = g.windows.main;
    for (int i = 0; i <= 8; ++i) f.lblKotae[i].setBackStyle(0);
    // From here on a control operation that cannot be done, such as moving
    // the focus into a hidden panel, is passed over: the model's operations
    // fail quietly, so the steps simply go on.
    if (f.inMode(Mode::Words)) {
        revealWords(g);
    } else if (f.inMode(Mode::Pictures)) {
        revealPictures(g);
    } else {
        checkDigits(g);
        f.cmdStart.setFocus();
    }
}

void txtKotae_Change(Game& g)
{
    MainWindow& f = g.windows.main;
    TestState& s = g.state.test;
    s.Kotae = f.txtKotae.text();
    for (int i = 0; i <= 8; ++i) f.lblKotae[i].setCaption(s.Kotae.mid(i, 1));
}

void txtSeikai_Change(Game& g)
{
    MainWindow& f = g.windows.main;
    TestState& s = g.state.test;
    if (!f.lblMsg1.visible()) return;
    const double wrong = roundHalfEven(s.k - leadingValue(f.txtSeikai.text()));
    // A score so far off that the wrong or the right count would not fit
    // their 16-bit fields cannot be a real answer: it yields no verdict and
    // no record, and the player can correct the entry.
    constexpr double kLow = std::numeric_limits<int16_t>::min();
    constexpr double kHigh = std::numeric_limits<int16_t>::max();
    if (wrong < kLow || wrong > kHigh || s.k - wrong < kLow || s.k - wrong > kHigh) return;
    s.aka = static_cast<int16_t>(wrong);
    ShowVerdict(g);
    // More right than shown is plainly a slip: the focus stays for a correction.
    if (s.aka >= 0) f.cmdStart.setFocus();
}

void cmdDou_Click(Game& g)
{
    MainWindow& f = g.windows.main;
    const float step = g.state.memory.ugoki ? -500.0f : 500.0f;
    for (int i = 0; i <= 8; ++i) {
        f.lblKotae[i].setLeft(f.lblKotae[i].left() + step);
        f.lblKotae[i].setTop(f.lblKotae[i].top() + step);
    }
    g.state.memory.ugoki = !g.state.memory.ugoki;
}

}  // namespace hn
