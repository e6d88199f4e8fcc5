/*
 * Places the board's eight lines, Line1: in word mode as rules between the word rows, otherwise as
 * a frame around the rows and columns that the item count fills in the three-by-three grid.
 * DrawGridLines shows all eight first; the chosen drawer then moves the lines it uses and hides
 * the rest. It reads the pitch yoko and the board size, so PlacementRun calls it after placing the
 * cells. cmdLin_Click switches the lines and the board's border off and on, with senkesi holding
 * which way the next click goes.
 */
#include "game/game.h"
#include "board/board_handlers.h"
#include "board/layout.h"

namespace hn {

namespace {

void horizontal(Line& line, float x1, float x2, float y)
{
    line.setX1(x1);
    line.setX2(x2);
    line.setY1(y);
    line.setY2(y);
}

void vertical(Line& line, float x, float y1, float y2)
{
    line.setX1(x);
    line.setX2(x);
    line.setY1(y1);
    line.setY2(y2);
}

// Word mode: k - 1 rules between the rows, the rest hidden.
void drawRules(Game& g)
{
    MainWindow& f = g.windows.main;
    const int16_t k = g.state.test.k;
    const int32_t step = WordRowStep(g);
    // Rule i lies 120 twips above the top of word row i + 1, which the layout puts at step * (i +
    // 1) + 600; with k = 3 on the small board, step is 877 and the rules lie at 1357 and 2234.
    for (int i = 0; i <= k - 2; ++i)
        horizontal(f.Line1[i], 300, f.fra2.width() - 300, static_cast<float>(step * (i + 1) + 480));
    // With k = 9 all eight lines are rules and this loop is empty; with k = 0 it starts at -1,
    // which the guard skips.
    for (int i = k - 1; i < 8; ++i)
        if (i >= 0) f.Line1[i].setVisible(false);
}

// Number and picture mode: a frame around the occupied cells of the grid,
// standing out 120 twips beyond it at both ends of every line.
void drawGrid(Game& g)
{
    MainWindow& f = g.windows.main;
    const float p = g.state.test.yoko;
    const int n = f.hsclKosu.value();
    const float left = 240;
    const float right = 480 + 3 * p;
    if (n >= 7) {
        for (int i = 0; i < 4; ++i) horizontal(f.Line1[i], left, right, 480 + static_cast<float>(i) * p);
        for (int j = 0; j < 4; ++j) vertical(f.Line1[4 + j], 360 + static_cast<float>(j) * p, 360, 600 + 3 * p);
        return;
    }
    if (n >= 4) {
        for (int i = 0; i < 3; ++i)
            horizontal(f.Line1[i], left, right, 480 + static_cast<float>(i) * p + p / 2);
        for (int j = 0; j < 4; ++j)
            vertical(f.Line1[4 + j], 360 + static_cast<float>(j) * p, 360 + p / 2, 600 + p / 2 + 2 * p);
        f.Line1[3].setVisible(false);
        return;
    }
    // One row: two horizontal lines; every vertical line spans that row,
    // shown or not, and only those of the table below move sideways.
    for (int i = 0; i < 2; ++i) horizontal(f.Line1[i], left, right, 480 + static_cast<float>(i) * p + p);
    for (int j = 0; j < 4; ++j) {
        f.Line1[4 + j].setY1(360 + p);
        f.Line1[4 + j].setY2(600 + 2 * p);
    }
    auto column = [&](int line, float x) {
        f.Line1[line].setX1(x);
        f.Line1[line].setX2(x);
    };
    if (n == 3) {
        for (int j = 0; j < 4; ++j) column(4 + j, 360 + static_cast<float>(j) * p);
    } else if (n == 2) {
        // PlaceDigitCells places two items about half a pitch right of column 0, so these three
        // columns lie at half-pitch offsets.
        column(4, 360 + p / 2);
        column(5, 360 + 3 * p / 2);
        column(7, 360 + 5 * p / 2);
        f.Line1[6].setVisible(false);
    } else {
        column(5, 360 + p);
        column(6, 360 + 2 * p);
        f.Line1[4].setVisible(false);
        f.Line1[7].setVisible(false);
    }
    f.Line1[2].setVisible(false);
    f.Line1[3].setVisible(false);
}

}  // namespace

void DrawGridLines(Game& g)
{
    for (int i = 0; i < 8; ++i) g.windows.main.Line1[i].setVisible(true);
    if (g.windows.main.inMode(Mode::Words))
        drawRules(g);
    else
        drawGrid(g);
}

void cmdLin_Click(Game& g)
{
    MainWindow& f = g.windows.main;
    if (!g.state.memory.senkesi) {
        f.fra2.setBorderStyle(0);
        f.cmdLin.setCaption(QStringLiteral("線を出す"));
        f.cmdLin.setToolTipText(QStringLiteral("枠を入れます"));
        for (int i = 0; i < 8; ++i) f.Line1[i].setVisible(false);
    } else {
        f.fra2.setBorderStyle(1);
        f.cmdLin.setCaption(QStringLiteral("線を消す"));
        f.cmdLin.setToolTipText(QStringLiteral("枠を消します"));
        DrawGridLines(g);
    }
    g.state.memory.senkesi = !g.state.memory.senkesi;
    f.cmdStart.setFocus();
}

}  // namespace hn
