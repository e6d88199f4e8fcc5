// Generated flash numbers: their length and sign, and a flash trial played
// with them through the real start and answer path.

#include "drills/generated_numbers.h"
#include "forms/player.h"
#include "game/numbers.h"
#include "tools/scenario/runner.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace hn {
namespace {

// Asked digit counts outside 1 to 5 are clamped: 0 gives 1 digit and 9 gives 5.
TEST(NumberTexts, EveryNumberHasTheChosenDigitsAndSignsOnlyWhenAllowed)
{
    const struct {
        int asked;
        int digits;
        bool negatives;
    } cases[] = {{1, 1, false}, {2, 2, true}, {3, 3, false}, {4, 4, true}, {5, 5, true}, {0, 1, false}, {9, 5, false}};
    // A fixed seed makes the 400 draws of each case the same on every run.
    NumberTexts texts(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // For 3 digits the pattern is ^(-?)[1-9][0-9]{2}$: an optional minus captured on its own,
        // then no leading zero.
        const QRegularExpression shape(QStringLiteral("^(-?)[1-9][0-9]{%1}$").arg(c.digits - 1));
        int negative = 0;
        for (int i = 0; i < 400; ++i) {
            const QString text = texts.next({c.asked, c.negatives});
            const auto match = shape.match(text);
            ASSERT_TRUE(match.hasMatch()) << text.toStdString();
            negative += !match.captured(1).isEmpty();
        }
        // With negatives allowed, between 100 and 300 of the 400 must be negative; with them off,
        // none.
        if (c.negatives) {
            EXPECT_GT(negative, 100);
            EXPECT_LT(negative, 300);
        } else {
            EXPECT_EQ(negative, 0);
        }
    }
}

// Each test starts with the generator on for 3-digit numbers with negatives, the opt2[0] mode
// selected, cmdKei clicked, 5 items and 500 ms a number.
class GeneratedFlash : public ::testing::Test {
protected:
    scenario::Runner r;
    Game& g = *r.game;
    MainWindow& f = g.windows.main;
    GeneratedNumbers numbers{g};

    void SetUp() override
    {
        numbers.reseed(11);
        numbers.setOptions({3, true});
        numbers.setEnabled(true);
        player::click(f.opt2[0]);
        player::click(f.cmdKei);
        f.hsclKosu.setValue(5);
        f.hsclTime.setValue(500);
    }
    // Starts a trial that draws these pool entries.
    void start(std::initializer_list<int> entries)
    {
        // Each entry e is queued as e/100 plus 0.001, for example 50 as 0.501, so that the trial's
        // draw picks pool entry e.
        for (int e : entries)
            r.random.queue(e / 100.0 + 0.001);
        player::click(f.cmdStart);
    }
};

TEST_F(GeneratedFlash, EachTrialFlashesFreshNumbersAndTheirTotalIsChecked)
{
    start({7, 3, 50, 99, 0});
    // The draw took the script's random numbers: the generator has its own.
    const int entries[] = {7, 3, 50, 99, 0};
    double total = 0;
    for (int i = 0; i < 5; ++i) {
        const QString word = f.lblKotae[i].caption();
        EXPECT_EQ(word, g.state.Kotoba[static_cast<size_t>(entries[i])]);
        double value = 0;
        ASSERT_TRUE(isNumberWord(word, &value)) << word.toStdString();
        EXPECT_GE(std::abs(value), 100);
        EXPECT_LE(std::abs(value), 999);
        total += value;
    }
    // The trial counts five numbers and keeps their sum as the total it will check.
    EXPECT_EQ(g.state.test.suji, 5);
    EXPECT_EQ(g.state.test.fra6kei, total);

    // The presentation flashes them one by one, then asks for the total.
    for (int i = 0; i < 5; ++i) {
        // Each 500 ms step shows the next number on lbl0.
        r.clock.advance(500);
        EXPECT_EQ(f.lbl0.caption(), f.lblKotae[i].caption());
    }
    // One more step ends the presentation, after which the total is typed and answered.
    r.clock.advance(500);
    player::type(g.windows.desktop, numberText(total));
    player::click(f.cmdAns);
    EXPECT_TRUE(f.lblfr6hantei.caption().endsWith(QStringLiteral("正解です！")));

    const auto first = g.state.Kotoba;
    // A new trial replaces the pool with fresh numbers, so the pool differs from the one the first
    // trial used.
    start({0, 1, 2, 3, 4});
    EXPECT_NE(g.state.Kotoba, first);
}

TEST_F(GeneratedFlash, TheOwnWordListGoesFirstAndTheBuiltInWordsComeBack)
{
    const auto builtin = g.state.Kotoba;
    // Ticking chk1 loads the word list at this path, which goes first in the pool and counts no
    // numbers in the trial.
    f.txtPath.setText(QStringLiteral(TESTS_DIR "/fixtures/words/nine.txt"));
    player::click(f.chk1);
    ASSERT_TRUE(g.state.test.Swithlst);
    const QString ownFirst = g.state.Kotoba[0];
    start({0, 1, 2, 3, 4});
    EXPECT_EQ(f.lblKotae[0].caption(), ownFirst);
    EXPECT_EQ(g.state.test.suji, 0);

    // Clearing the tick keeps its specified message; then numbers again.
    player::click(f.chk1);
    EXPECT_EQ(f.lblKekka.caption(), QStringLiteral("元のリストに戻しました"));
    start({0, 1, 2, 3, 4});
    EXPECT_EQ(g.state.test.suji, 5);

    // With the generator off, the pool is the built-in list once more, and a trial draws from it.
    numbers.setEnabled(false);
    EXPECT_EQ(g.state.Kotoba, builtin);
    start({0, 1, 2, 3, 4});
    EXPECT_EQ(f.lblKotae[0].caption(), builtin[0]);
}

// The opt2[2] and opt2[1] modes start trials without touching the pool.
TEST_F(GeneratedFlash, OtherModesLeaveThePoolAlone)
{
    const auto builtin = g.state.Kotoba;
    player::click(f.opt2[2]);
    player::click(f.cmdStart);
    player::click(f.opt2[1]);
    player::click(f.cmdStart);
    EXPECT_EQ(g.state.Kotoba, builtin);
}

} // namespace
} // namespace hn
