#include "board/layout.h"

#include "game/game.h"
#include "board/board_handlers.h"

#include <cmath>

namespace hn {

namespace {

// The constants in which the three board sizes differ.
struct SizePreset {
    float boardWidth;
    float boardHeight;
    float displayFont;    // lbl0
    float digitFont;      // lblSu
    float wordFont;       // lblKotae in word mode
    float answerFont;     // lblKotae otherwise
};

constexpr SizePreset kSmall{3400, 3600, 24, 42, 11, 42};
constexpr SizePreset kMedium{4330, 4570, 36, 56, 12, 56};
constexpr SizePreset kLarge{6000, 6300, 36, 72, 14, 72};

void applyPreset(Game& g, const SizePreset& p)
{
    MainWindow& f = g.windows.main;
    f.fra2.setWidth(p.boardWidth);
    f.fra2.setHeight(p.boardHeight);
    ArrangePanels(g);
    f.lbl0.setFontSize(p.displayFont);
    const bool words = f.inMode(Mode::Words);
    for (int i = 0; i < 9; ++i) {
        // A cell is 10/3 twips narrower than the grid's pitch, so that
        // neighbouring cells never touch the lines between them.
        f.lblSu[i].setWidth((f.fra2.width() - 730) / 3);
        f.lblSu[i].setHeight(f.lblSu[i].width());
        f.lblSu[i].setFontSize(p.digitFont);
        f.lblKotae[i].setFontSize(words ? p.wordFont : p.answerFont);
    }
}

void copyGeometry(Control& to, const Control& from)
{
    to.setTop(from.top());
    to.setLeft(from.left());
    to.setHeight(from.height());
    to.setWidth(from.width());
}

}  // namespace


int16_t WordRowStep(const Game& g)
{
    // k is 0 only before start-up has set it; a step of the whole height
    // keeps the division defined then.
    const int16_t k = g.state.test.k < 1 ? int16_t{1} : g.state.test.k;
    // nearbyint under the default rounding mode rounds halves to even.
    return static_cast<int16_t>(std::nearbyint((g.windows.main.fra2.height() - 970) / static_cast<float>(k)));
}

void Form_Resize(Game& g)
{
    MainWindow& f = g.windows.main;
    if (f.opt1[0].value())
        SetSizeSmall(g);
    else if (f.opt1[1].value())
        SetSizeMedium(g);
    else if (f.opt1[2].value())
        SetSizeLarge(g);
    PlacementRun(g);
}

void opt1_Click(Game& g, int)
{
    MainWindow& f = g.windows.main;
    if (f.opt1[0].value())
        SetSizeSmall(g);
    else if (f.opt1[1].value())
        SetSizeMedium(g);
    else
        SetSizeLarge(g);
    PlacementRun(g);
    f.cmdStart.setFocus();
}

void SetSizeSmall(Game& g) { applyPreset(g, kSmall); }
void SetSizeMedium(Game& g) { applyPreset(g, kMedium); }
void SetSizeLarge(Game& g) { applyPreset(g, kLarge); }

void ArrangePanels(Game& g)
{
    MainWindow& f = g.windows.main;
    const float W = f.width();
    const float H = f.height();
    f.fra1.setLeft(W - f.fra1.width() - 350);
    f.fra1.setTop(H / 2 - f.fra1.height() / 2 - 300);
    f.fra2.setLeft(W / 2 - f.fra2.width() / 2 - 200);
    f.fra2.setTop(H / 2 - f.fra2.height() / 2 - 400);
    f.fra4.setLeft(f.fra2.left() + f.fra2.width() / 2 - f.fra4.width() / 2);
    f.fra4.setTop(f.fra2.top() + f.fra2.height() + 100);
    f.fra5.setLeft(f.fra2.left() - f.fra5.width() - 600);
    f.fra5.setTop(f.fra2.top() + f.fra2.height() - f.fra5.height());
    f.fra6.setLeft(f.fra2.left() + f.fra2.width() / 2 - f.fra6.width() / 2);
    f.fra6.setTop(f.fra2.top() + f.fra2.height() + 100);
    f.fra7.setWidth(8000);
    f.fra7.setLeft(f.fra2.left() + f.fra2.width() / 2 - f.fra7.width() / 2);
    f.fra7.setTop(f.fra2.top() + f.fra2.height() + 700);
    f.fra7.setHeight(500);
    f.txtPath.setWidth(f.fra7.width() - 550);
    f.lblMsg1.setLeft(f.fra2.width() / 2 - f.lblMsg1.width() / 2);
    f.lblKekka.setLeft(f.fra2.width() / 2 - f.lblKekka.width() / 2);
    f.lblKekka.setTop(f.fra2.height() - 250);
    f.lbl0.setTop(f.fra2.height() / 2 - 450);
    f.lbl0.setWidth(f.fra2.width());
}

void PlaceDigitCells(Game& g)
{
    MainWindow& f = g.windows.main;
    Label& first = f.lblSu[0];
    const float w = first.width();
    const float h = first.height();
    g.state.test.yoko = (f.fra2.width() - 720) / 3;
    // Fewer items occupy fewer rows and columns; cell 0 moves so that the
    // occupied cells sit in the middle of the full grid.
    const int16_t k = g.state.test.k;
    if (k >= 7 && k <= 9) {
        first.setLeft(360);
        first.setTop(480);
    } else if (k >= 4 && k <= 6) {
        first.setLeft(360);
        first.setTop(480 + h / 2);
    } else if (k == 3) {
        first.setLeft(360);
        first.setTop(480 + h);
    } else if (k == 2) {
        first.setLeft(360 + w / 2);
        first.setTop(480 + h);
    } else if (k == 1) {
        first.setLeft(360 + w);
        first.setTop(480 + h);
    }
    const float yoko = g.state.test.yoko;
    for (int i = 1; i < 9; ++i) {
        f.lblSu[i].setLeft(first.left() + static_cast<float>(i % 3) * yoko);
        f.lblSu[i].setTop(first.top() + static_cast<float>(i / 3) * yoko);
    }
}

void PlacePictureCells(Game& g)
{
    MainWindow& f = g.windows.main;
    f.img0.setWidth(f.fra2.width() - 720);
    f.img0.setHeight(f.img0.width());
    for (int i = 0; i < 9; ++i) copyGeometry(f.img1[i], f.lblSu[i]);
}

void PlaceCellNumbers(Game& g)
{
    MainWindow& f = g.windows.main;
    const int16_t k = g.state.test.k;
    if (f.inMode(Mode::Words)) {
        const int32_t step = WordRowStep(g);
        for (int i = 0; i < k; ++i) {
            f.lblBan[i].setTop(static_cast<float>(step * i + 500));
            f.lblBan[i].setLeft(300);
        }
        for (int i = k; i < 9; ++i) f.lblBan[i].setVisible(false);
        return;
    }
    // Each number sits in the lower right corner of its cell's pitch square.
    const float yoko = g.state.test.yoko;
    for (int i = 0; i < 9; ++i) {
        Label& ban = f.lblBan[i];
        ban.setLeft(f.lblSu[i].left() + yoko - ban.width());
        ban.setTop(f.lblSu[i].top() + yoko - ban.height());
    }
}

void PlaceWordCells(Game& g)
{
    MainWindow& f = g.windows.main;
    if (f.inMode(Mode::Words)) {
        // All nine rows are placed whatever k is; with few items the last
        // rows lie far below the board, where nobody sees them.
        const int32_t step = WordRowStep(g);
        for (int i = 0; i < 9; ++i) {
            Label& cell = f.lblKotae[i];
            cell.setTop(static_cast<float>(step * i + 600));
            cell.setLeft(0);
            cell.setHeight(static_cast<float>(step));
            cell.setWidth(f.fra2.width());
        }
        return;
    }
    // The answer cells of number mode lie exactly over the digit cells.
    for (int i = 0; i < 9; ++i) copyGeometry(f.lblKotae[i], f.lblSu[i]);
}

void PlacementRun(Game& g)
{
    PlaceDigitCells(g);
    PlacePictureCells(g);
    PlaceCellNumbers(g);
    PlaceWordCells(g);
    DrawGridLines(g);
}

}  // namespace hn
