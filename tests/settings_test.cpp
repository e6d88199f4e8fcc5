#include "board/board_handlers.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

namespace hn {
namespace {

// What a check box's Click saw when it ran inside a mode change.
struct ClickSeen {
    int calls = 0;
    bool boxEnabled = false;
    bool kekkaVisible = true;
};

// Stands in for the list handlers: like them, it reports the restored list
// in the result line.
void recordClick(Game& g, CheckBox& box, ClickSeen& seen)
{
    box.Click = [&g, &box, &seen] {
        ++seen.calls;
        seen.boxEnabled = box.enabled();
        seen.kekkaVisible = g.windows.main.lblKekka.visible();
        g.windows.main.lblKekka.setCaption(QStringLiteral("元のリストに戻しました"));
        g.windows.main.lblKekka.setVisible(true);
    };
}

// Changing between word and picture mode clears the other kind's tick while
// its box is still enabled, after the board was cleared, so the message of
// the restored list stays on the board.
TEST(ModeButtons, ClearedTickRunsItsClickInsideTheModeChange)
{
    struct Case {
        int loadedIn; // the mode whose list was loaded
        int chosen;
    };
    for (const Case c : {Case{0, 1}, Case{1, 0}}) {
        SCOPED_TRACE(testing::Message() << "loaded in " << c.loadedIn << ", chosen " << c.chosen);
        scenario::Runner runner;
        Game& g = *runner.game;
        MainWindow& f = g.windows.main;
        CheckBox& box = c.loadedIn == 0 ? f.chk1 : f.chk2;
        ClickSeen seen;
        f.opt2[c.loadedIn].setValue(true);
        box.Click = nullptr;
        box.setValue(1);
        recordClick(g, box, seen);

        f.opt2[c.chosen].setValue(true);

        EXPECT_EQ(seen.calls, 1);
        EXPECT_TRUE(seen.boxEnabled);
        EXPECT_FALSE(seen.kekkaVisible);
        EXPECT_EQ(box.value(), 0);
        EXPECT_FALSE(box.enabled());
        EXPECT_TRUE(f.lblKekka.visible());
        EXPECT_EQ(f.lblKekka.caption(), QStringLiteral("元のリストに戻しました"));
    }
}

// Number mode keeps a loaded list's tick, so it is in use again on return.
TEST(ModeButtons, NumberModeAndBackKeepsTheTick)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        scenario::Runner runner;
        MainWindow& f = runner.game->windows.main;
        CheckBox& box = mode == 0 ? f.chk1 : f.chk2;
        ClickSeen seen;
        f.opt2[mode].setValue(true);
        box.Click = nullptr;
        box.setValue(1);
        recordClick(*runner.game, box, seen);

        f.modeButton(Mode::Numbers).setValue(true);
        EXPECT_FALSE(box.enabled());
        f.opt2[mode].setValue(true);

        EXPECT_EQ(seen.calls, 0);
        EXPECT_EQ(box.value(), 1);
        EXPECT_TRUE(box.enabled());
    }
}

// While the thumb moves the board follows the count, but the answer cells
// and the typed answer's limit wait for the Change at the end of the drag.
TEST(CountScrollBar, ScrollLeavesAnswerCellsAndLimit)
{
    scenario::Runner runner;
    Game& g = *runner.game;
    MainWindow& f = g.windows.main;
    f.lblKotae[0].setVisible(true);
    f.lblBan[0].setVisible(true);
    f.img1[0].setVisible(true);
    f.hsclKosu.Change = nullptr;
    f.hsclKosu.setValue(3);

    hsclKosu_Scroll(g);

    EXPECT_EQ(g.state.test.k, 3);
    EXPECT_EQ(f.lblfrKosu.caption(), QStringLiteral("3個"));
    EXPECT_EQ(f.txtKotae.maxLength(), 9);
    EXPECT_TRUE(f.lblKotae[0].visible());
    EXPECT_FALSE(f.lblBan[0].visible());
    EXPECT_FALSE(f.img1[0].visible());
    EXPECT_EQ(f.lblSu[0].top(), 1680.0f);
    EXPECT_FALSE(f.Line1[2].visible());

    hsclKosu_Change(g);
    EXPECT_EQ(f.txtKotae.maxLength(), 3);
    EXPECT_FALSE(f.lblKotae[0].visible());
}

} // namespace
} // namespace hn
