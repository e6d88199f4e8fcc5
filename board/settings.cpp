/*
 * Handles the main window's mode, count and time settings and its clear and end buttons. Choosing
 * a mode hides every cell and message, enables the controls that mode uses and sizes the answer
 * cells, then runs the layout. Moving the count slider stores the count in k and lays the board
 * out again. The handlers that move cells end in PlacementRun, which expects k and the board size
 * to be current.
 */
#include "game/game.h"
#include "game/palette.h"
#include "board/board_handlers.h"
#include "game/numbers.h"

#include <cmath>

namespace hn {

namespace {

const QString kWhatWasThere = QStringLiteral("何が有りましたか？");

void showCount(Game& g)
{
    // k is the count that the cell layout reads.
    g.state.test.k = static_cast<int16_t>(g.windows.main.hsclKosu.value());
    g.windows.main.lblfrKosu.setCaption(numberText(static_cast<int32_t>(g.state.test.k)) + QStringLiteral("個"));
}

void showTime(Game& g)
{
    g.state.test.t = static_cast<int16_t>(g.windows.main.hsclTime.value());
    // Tenths of a second, cut rather than rounded; the label's tooltip says
    // the shown time is not exact.
    const double seconds = std::floor(g.state.test.t / 100.0) / 10;
    // For t = 1299 this gives floor(12.99) / 10, so the label shows 1.2 seconds.
    g.windows.main.lblfrTime.setCaption(numberText(seconds) + QStringLiteral("秒"));
}

}  // namespace

void opt2_Click(Game& g, int index)
{
    MainWindow& f = g.windows.main;
    f.lblMsg1.setVisible(false);
    f.lblKekka.setVisible(false);
    for (int i = 0; i < 9; ++i) {
        f.img1[i].setVisible(false);
        f.lblBan[i].setVisible(false);
        f.lblKotae[i].setVisible(false);
        f.lblSu[i].setVisible(false);
    }
    // Clearing the other kind's tick runs its Click at once, which puts the
    // built-in list back, so a loaded list never crosses between word and
    // picture mode. Number mode leaves both ticks as they are.
    switch (static_cast<Mode>(index)) {
    case Mode::Words:
        f.fra4.setVisible(true);
        f.fra5.setVisible(false);
        f.fra7.setVisible(false);
        f.cmdAppear.setEnabled(false);
        f.cmdDou.setEnabled(false);
        f.cmdKei.setEnabled(true);
        f.chk1.setEnabled(true);
        f.chk2.setValue(0);
        f.chk2.setEnabled(false);
        // These sizes are interim: PlacementRun below gives the word cells their row heights and
        // positions.
        for (int i = 0; i < 9; ++i) {
            Label& cell = f.lblKotae[i];
            cell.setWidth(f.fra2.width());
            cell.setHeight(500);
            cell.setFontSize(12);
            cell.setForeColor(g.state.test.Mojicolr);
        }
        f.lblMsg1.setCaption(kWhatWasThere);
        f.lblKotae[0].setLeft(0);
        f.lblKotae[0].setTop(50);
        // opt1_Click applies the ticked board size, whose preset sets the cells' font by mode, and
        // lays the board out; 12 and 56 here are the medium preset's sizes.
        opt1_Click(g, 0);
        break;
    // Picture mode keeps the current preset's fonts: it does not call opt1_Click, so only the run
    // below lays the board out.
    case Mode::Pictures:
        f.fra4.setVisible(true);
        f.fra5.setVisible(false);
        f.fra6.setVisible(false);
        f.fra7.setVisible(false);
        f.cmdAppear.setEnabled(false);
        f.cmdDou.setEnabled(false);
        f.cmdKei.setEnabled(false);
        f.chk1.setValue(0);
        f.chk1.setEnabled(false);
        f.chk2.setEnabled(true);
        f.lblMsg1.setCaption(kWhatWasThere);
        f.txtPath.setText(QString());
        break;
    default:
        f.fra4.setVisible(false);
        f.fra5.setVisible(true);
        f.fra6.setVisible(false);
        f.fra7.setVisible(false);
        f.cmdAppear.setEnabled(true);
        f.cmdDou.setEnabled(true);
        f.cmdKei.setEnabled(false);
        f.chk1.setEnabled(false);
        f.chk2.setEnabled(false);
        for (int i = 0; i < 9; ++i) {
            Label& cell = f.lblKotae[i];
            cell.setWidth(1200);
            cell.setHeight(1200);
            cell.setFontSize(56);
            cell.setForeColor(kBlue);
        }
        f.lblMsg1.setCaption(QStringLiteral("数字の並びは？"));
        f.lblKotae[0].setLeft(360);
        f.lblKotae[0].setTop(480);
        opt1_Click(g, 0);
        break;
    }
    // In word and number mode this is the second layout run, after opt1_Click's; in picture mode
    // it is the only one.
    PlacementRun(g);
}

void hsclKosu_Change(Game& g)
{
    MainWindow& f = g.windows.main;
    showCount(g);
    // The typed answer may be at most k characters long.
    f.txtKotae.setMaxLength(g.state.test.k);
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
    MainWindow& f = g.windows.main;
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

// Both the drag and its end update the label, so it follows the thumb.
void hsclTime_Change(Game& g) { showTime(g); }
void hsclTime_Scroll(Game& g) { showTime(g); }

// A click on the empty form sends the focus back to the start button.
void Form_Click(Game& g) { g.windows.main.cmdStart.setFocus(); }

void cmdClear_Click(Game& g)
{
    MainWindow& f = g.windows.main;
    for (int i = 0; i < 9; ++i) {
        f.img1[i].setVisible(false);
        f.lblBan[i].setVisible(false);
        f.lblKotae[i].setVisible(false);
    }
    f.lblKekka.setCaption(QString());
    f.lblKekka.setVisible(false);
    f.lblMsg1.setVisible(false);
    // The flash-arithmetic panel keeps its name.
    f.txtMei[0].setText(QStringLiteral("無名"));
    f.txtMei[1].setText(QStringLiteral("無名"));
    f.tmr1.setInterval(0);
    g.state.test.aka = 0;
    g.state.test.t2 = 0;
    f.cmdStart.setFocus();
}
void cmdEnd_Click(Game& g) { g.end(); }

}  // namespace hn
