#include "engine/game.h"
#include "engine/handlers.h"
#include "window/numbers.h"

#include <cmath>

namespace hn {

namespace {

void showCount(Game& g)
{
    g.s.k = static_cast<int16_t>(g.f.hsclKosu.value());
    g.f.lblfrKosu.setCaption(numberText(static_cast<int32_t>(g.s.k)) + QStringLiteral("個"));
}

void showTime(Game& g)
{
    g.s.t = static_cast<int16_t>(g.f.hsclTime.value());
    // Tenths of a second, cut rather than rounded; the label's tooltip says
    // the shown time is not exact.
    const double seconds = std::floor(g.s.t / 100.0) / 10;
    g.f.lblfrTime.setCaption(numberText(seconds) + QStringLiteral("秒"));
}

}  // namespace

void opt2_Click(Game&, int) {}

void hsclKosu_Change(Game& g)
{
    Frm1& f = g.f;
    showCount(g);
    f.txtKotae.setMaxLength(g.s.k);
    for (int i = 0; i < 9; ++i) {
        f.img1[i].setVisible(false);
        f.lblBan[i].setVisible(false);
        f.lblKotae[i].setVisible(false);
    }
    f.img1[0].setLeft(360);
    f.img1[0].setTop(480);
    PlacementRun(g);
}

void hsclKosu_Scroll(Game& g)
{
    Frm1& f = g.f;
    // The answer cells and the typed answer's limit wait for the Change that
    // ends the drag.
    showCount(g);
    for (int i = 0; i < 9; ++i) {
        f.img1[i].setVisible(false);
        f.lblBan[i].setVisible(false);
    }
    f.img1[0].setLeft(360);
    f.img1[0].setTop(480);
    PlacementRun(g);
}

void hsclTime_Change(Game& g) { showTime(g); }
void hsclTime_Scroll(Game& g) { showTime(g); }

void Form_Click(Game&) {}
void cmdClear_Click(Game&) {}
void cmdEnd_Click(Game& g) { g.end(); }

}  // namespace hn
