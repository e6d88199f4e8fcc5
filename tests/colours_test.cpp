// The one colour dialog that both colour buttons share.

#include "forms/player.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

#include <vector>

namespace hn {
namespace {

class RecordingColourDialog : public ColourDialog {
public:
    std::optional<int32_t> choose(int32_t initial) override
    {
        openedOn.push_back(initial);
        const std::optional<int32_t> answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    std::vector<std::optional<int32_t>> answers;
    std::vector<int32_t> openedOn;
};

TEST(ColourDialog, EitherButtonOpensItOnTheColourItReturnedLast)
{
    scenario::Runner r;
    Game& g = *r.game;
    RecordingColourDialog dialog;
    g.services.colours = &dialog;
    // Background first, then text: the text dialog opens on the background
    // just chosen. A cancel returns nothing, so the dialog keeps its colour.
    dialog.answers = {255, 65280, std::nullopt, std::nullopt, 16711680, 0};
    for (CommandButton* b : {&g.windows.main.cmdHaicolr, &g.windows.main.cmdMojicolr, &g.windows.main.cmdHaicolr,
                             &g.windows.main.cmdMojicolr, &g.windows.main.cmdMojicolr, &g.windows.main.cmdHaicolr})
        player::click(*b);
    EXPECT_EQ(dialog.openedOn, (std::vector<int32_t>{0, 255, 65280, 65280, 65280, 16711680}));
    EXPECT_EQ(g.state.test.Haicolr, 0);
    EXPECT_EQ(g.state.test.Mojicolr, 16711680);
}

} // namespace
} // namespace hn
