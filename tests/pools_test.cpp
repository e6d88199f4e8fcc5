#include "game/numbers.h"
#include "sources/source_handlers.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

#include <set>

namespace hn {
namespace {

TEST(BuiltinWords, HundredDistinctWordsNoneANumber)
{
    scenario::Runner runner;
    Game& g = *runner.game;
    std::set<QString> seen;
    for (const QString& word : g.state.Kotoba) {
        EXPECT_FALSE(word.isEmpty());
        // A built-in word that read as a number would turn word trials into
        // flash arithmetic.
        EXPECT_FALSE(plainValue(word).has_value()) << word.toStdString();
        seen.insert(word);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(BuiltinWords, RestoringOverwritesEveryEntryAndNothingElse)
{
    scenario::Runner runner;
    Game& g = *runner.game;
    const auto builtin = g.state.Kotoba;
    for (QString& word : g.state.Kotoba)
        word = QStringLiteral("x");
    g.state.test.Swithlst = true;
    g.state.test.orjlst1 = 20;
    SetBuiltinWords(g);
    EXPECT_EQ(g.state.Kotoba, builtin);
    EXPECT_TRUE(g.state.test.Swithlst);
    EXPECT_EQ(g.state.test.orjlst1, 20);
}

TEST(DrawRange, LoadedCountOnlyWhileItsBoxIsTickedAndEnabled)
{
    struct Case {
        bool swithlst;
        int chk1Value;
        bool chk1Enabled;
        int chk2Value;
        bool chk2Enabled;
        int16_t expected;
    };
    const Case cases[] = {
        {false, 0, false, 0, false, 100}, {true, 1, true, 0, false, 20}, // word list in use
        {false, 1, true, 0, false, 100},                                 // word list ticked but switched off
        {true, 1, false, 0, false, 100},                                 // tick left on a disabled box
        {true, 0, true, 0, false, 100},   {true, 0, false, 1, true, 35}, // picture folder in use
        {true, 0, false, 1, false, 100},  {true, 1, true, 1, true, 20},  // the word list comes first
    };
    for (const Case& c : cases) {
        scenario::Runner runner;
        Game& g = *runner.game;
        // The boxes' own handlers would load or restore lists; only the
        // boxes' state matters here.
        g.windows.main.chk1.Click = nullptr;
        g.windows.main.chk2.Click = nullptr;
        g.state.test.orjlst1 = 20;
        g.state.test.orjlst2 = 35;
        g.state.test.Swithlst = c.swithlst;
        g.windows.main.chk1.setValue(c.chk1Value);
        g.windows.main.chk1.setEnabled(c.chk1Enabled);
        g.windows.main.chk2.setValue(c.chk2Value);
        g.windows.main.chk2.setEnabled(c.chk2Enabled);
        EXPECT_EQ(DrawRange(g), c.expected)
            << c.swithlst << ' ' << c.chk1Value << c.chk1Enabled << ' ' << c.chk2Value << c.chk2Enabled;
    }
}

} // namespace
} // namespace hn
