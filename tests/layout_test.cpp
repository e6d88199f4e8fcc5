#include "board/board_handlers.h"
#include "board/layout.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

#include <array>

namespace hn {
namespace {

// Row heights of word mode for k = 1 to 9 on each board size; several of the
// quotients end in exactly .5 and must go to the even neighbour.
TEST(WordRows, RowStepForEverySizeAndCount)
{
    struct Preset {
        int option;
        float boardWidth;
        std::array<int, 9> steps;
    };
    const Preset presets[] = {
        {0, 3400, {2630, 1315, 877, 658, 526, 438, 376, 329, 292}},
        {1, 4330, {3600, 1800, 1200, 900, 720, 600, 514, 450, 400}},
        {2, 6000, {5330, 2665, 1777, 1332, 1066, 888, 761, 666, 592}},
    };
    scenario::Runner runner;
    Game& g = *runner.game;
    g.windows.main.modeButton(Mode::Words).setValue(true);
    for (const Preset& p : presets) {
        g.windows.main.opt1[p.option].setValue(true);
        for (int k = 1; k <= 9; ++k) {
            SCOPED_TRACE(testing::Message() << "size " << p.option << " k " << k);
            g.windows.main.hsclKosu.setValue(k);
            const int step = p.steps[static_cast<size_t>(k - 1)];
            EXPECT_EQ(WordRowStep(g), step);
            for (int i = 0; i < 9; ++i) {
                EXPECT_EQ(g.windows.main.lblKotae[i].top(), static_cast<float>(step * i + 600));
                EXPECT_EQ(g.windows.main.lblKotae[i].height(), static_cast<float>(step));
                EXPECT_EQ(g.windows.main.lblKotae[i].width(), p.boardWidth);
            }
            for (int i = 0; i < k - 1; ++i)
                EXPECT_EQ(g.windows.main.Line1[i].y1(), static_cast<float>(step * (i + 1) + 480));
        }
    }
}

// A size preset starts from scratch: the sizes chosen before it leave
// nothing behind, in any mode.
TEST(SizePresets, OutcomeDoesNotDependOnThePreviousSize)
{
    auto snapshot = [](const MainWindow& f) {
        std::vector<float> v;
        for (const Control* c : f.fra2.children()) {
            v.insert(v.end(), {c->left(), c->top(), c->width(), c->height(), c->fontSize()});
            if (c->kind() == Kind::Line) {
                auto* l = static_cast<const Line*>(c);
                v.insert(v.end(), {l->x1(), l->y1(), l->x2(), l->y2(), static_cast<float>(l->visible())});
            }
        }
        for (const Frame* c : {&f.fra1, &f.fra2, &f.fra4, &f.fra5, &f.fra6, &f.fra7})
            v.insert(v.end(), {c->left(), c->top(), c->width(), c->height()});
        return v;
    };
    for (int mode : {0, 1, 2}) {
        for (int size : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " size " << size);
            scenario::Runner direct, roundabout;
            for (scenario::Runner* r : {&direct, &roundabout}) {
                r->game->windows.main.opt2[mode].setValue(true);
                r->game->windows.main.hsclKosu.setValue(4);
            }
            // Choosing an option runs the pass; running it once more for the
            // option already selected must not change anything either.
            auto choose = [](scenario::Runner& r, int option) {
                r.game->windows.main.opt1[option].setValue(true);
                opt1_Click(*r.game, option);
            };
            choose(direct, size);
            for (int other : {2, 0, 1, 2, size})
                choose(roundabout, other);
            EXPECT_EQ(snapshot(roundabout.game->windows.main), snapshot(direct.game->windows.main));
        }
    }
}

} // namespace
} // namespace hn
