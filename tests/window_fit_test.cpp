// The window grows to the board size the player chose, so that the layout
// places every panel whole and the board clear of the settings panel.

#include "forms/player.h"
#include "preferences/window_fit.h"
#include "tools/scenario/runner.h"

#include <QRectF>
#include <gtest/gtest.h>

namespace hn::preferences {
namespace {

// What the program's windows hold beyond their client area, in twips.
const QSizeF kBorder(120, 330);

QRectF rectOf(const Control& c)
{
    return QRectF(c.left(), c.top(), c.width(), c.height());
}

// Every panel inside the client area, and nothing beside the settings panel
// reaching into it.
void expectEverythingWhole(Game& g, const char* size)
{
    const PlayerControls controls = g.controls();
    const QRectF client(0, 0, controls.window().width() - kBorder.width(),
                        controls.window().height() - kBorder.height());
    const QRectF settings = rectOf(controls.settingsPanel());
    EXPECT_TRUE(client.contains(settings)) << size;
    EXPECT_TRUE(client.contains(rectOf(controls.sourcePanel()))) << size;
    for (Frame* panel : controls.boardAndItsPanels()) {
        const QRectF r = rectOf(*panel);
        EXPECT_TRUE(client.contains(r)) << size << " " << panel->name().toStdString();
        EXPECT_FALSE(r.intersects(settings)) << size << " " << panel->name().toStdString();
    }
}

TEST(WindowFit, EachSizeGrowsTheWindowUntilEveryPanelIsWholeAndALargerWindowStays)
{
    struct Case {
        int option; // the size button: 0 small, 1 medium, 2 large
        const char* name;
        bool grows; // in the window the game starts with
    };
    for (const Case& c : {Case{0, "small", false}, Case{1, "medium", false}, Case{2, "large", true}}) {
        scenario::Runner r;
        Game& g = *r.game;
        Form& window = g.controls().window();
        int resizes = 0;
        const auto resize = window.Resize;
        window.Resize = [&] {
            ++resizes;
            resize();
        };
        player::click(g.controls().sizeButtons()[c.option]);
        EXPECT_EQ(growToShowEverything(g, kBorder), c.grows) << c.name;
        // One resize, as a window manager delivers it, and the layout it runs is final.
        EXPECT_EQ(resizes, c.grows ? 1 : 0) << c.name;
        expectEverythingWhole(g, c.name);
        EXPECT_FALSE(growToShowEverything(g, kBorder)) << c.name;

        // A window the player made larger still is left as it is.
        window.resize(window.width() + 3000, window.height() + 2000);
        const float width = window.width();
        const float height = window.height();
        EXPECT_FALSE(growToShowEverything(g, kBorder)) << c.name;
        EXPECT_EQ(window.width(), width);
        EXPECT_EQ(window.height(), height);
        expectEverythingWhole(g, c.name);
    }
}

} // namespace
} // namespace hn::preferences
