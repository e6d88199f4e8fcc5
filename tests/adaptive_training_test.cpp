// Adaptive training: the staircase on its own, then tied to the game and
// played through the start and answer buttons.

#include "adaptive/adaptive_training.h"
#include "forms/player.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

#include <string>

namespace hn {
namespace {

// Plays one trial per letter of `outcomes` (S a full success, F anything
// less, - a trial left without a score), each followed by the next start
// press, and returns the level of the trial that start would play.
Level playOutcomes(Staircase& staircase, Level level, const std::string& outcomes)
{
    int64_t trial = 0;
    for (char outcome : outcomes) {
        ++trial;
        if (outcome != '-') staircase.scored(trial, outcome == 'S');
        level = staircase.step(level);
    }
    return level;
}

TEST(Staircase, TwoSuccessesMakeItHarderAndOneMissEasier)
{
    const struct {
        const char* why;
        Level from;
        const char* outcomes;
        Level to;
    } cases[] = {
        {"one success is not yet a run", {5, 1000}, "S", {5, 1000}},
        {"two successes add an item", {5, 1000}, "SS", {6, 1000}},
        {"each run of two counts afresh", {5, 1000}, "SSSS", {7, 1000}},
        {"a miss breaks the run of successes", {5, 1000}, "SFS", {4, 1000}},
        {"a trial left unscored is no miss", {5, 1000}, "S-S", {6, 1000}},
        {"at the starting time a miss takes an item away", {5, 1000}, "F", {4, 1000}},
        {"never fewer than one item", {5, 1000}, "FFFFFF", {1, 1000}},
        {"from nine items the time gets shorter", {8, 1000}, "SSSSSS", {9, 800}},
        {"a miss gives the time back first", {9, 1000}, "SSSSF", {9, 900}},
        {"then takes items away", {9, 1000}, "SSSSFFF", {8, 1000}},
        {"never below 100 ms", {9, 150}, "SS", {9, 100}},
        {"never above the starting time", {9, 150}, "SSF", {9, 150}},
        {"nine items at 100 ms is the top", {9, 100}, "SSSS", {9, 100}},
        {"one item at the starting time is the bottom", {1, 100}, "FF", {1, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.why) + ": " + c.outcomes);
        Staircase staircase;
        staircase.restart(c.from);
        const Level to = playOutcomes(staircase, c.from, c.outcomes);
        EXPECT_EQ(to.count, c.to.count);
        EXPECT_EQ(to.displayMs, c.to.displayMs);
    }
}

TEST(Staircase, ATrialScoredAgainCountsOnceWithItsLastScore)
{
    Staircase staircase;
    const Level start{5, 1000};
    staircase.restart(start);
    staircase.scored(1, true);
    staircase.scored(1, true);
    EXPECT_EQ(staircase.step(start), start); // one success, not two

    staircase.scored(2, true);
    staircase.scored(2, false);
    EXPECT_EQ(staircase.step(start), (Level{4, 1000}));

    staircase.scored(3, false);
    staircase.scored(3, true);
    staircase.scored(4, true);
    const Level harder = staircase.step({4, 1000});
    EXPECT_EQ(harder, (Level{5, 1000}));
    // A late score of a trial already counted at a step moves nothing.
    staircase.scored(4, false);
    EXPECT_EQ(staircase.step(harder), harder);
}

TEST(Staircase, AChangeMadeElsewhereStartsTheRunAfreshAndSetsTheTimeToClimbBackTo)
{
    Staircase staircase;
    staircase.restart({9, 1000});
    staircase.scored(1, true);
    // The player shortens the time: the success before it no longer counts.
    staircase.observe({9, 500});
    staircase.scored(2, true);
    EXPECT_EQ(staircase.step({9, 500}), (Level{9, 500}));
    EXPECT_EQ(staircase.ceilingMs(), 500);
    staircase.scored(3, true);
    EXPECT_EQ(staircase.step({9, 500}), (Level{9, 400}));
    staircase.scored(4, false);
    EXPECT_EQ(staircase.step({9, 400}), (Level{9, 500}));
    // A count the player sets keeps the time to climb back to.
    staircase.observe({3, 500});
    EXPECT_EQ(staircase.ceilingMs(), 500);
}

class AdaptiveGame : public ::testing::Test {
protected:
    scenario::Runner r;
    Game& g = *r.game;
    MainWindow& f = g.windows.main;
    AdaptiveTraining& adaptive = *r.adaptive;

    // Number mode at `count` items for `displayMs`, then adaptive training on.
    void switchOnAt(int count, int displayMs)
    {
        f.opt2[2].setValue(true);
        f.hsclKosu.setValue(count);
        f.hsclTime.setValue(displayMs);
        adaptive.setEnabled(true);
    }

    // Starts a number trial at the scroll bars' level, with the digits
    // 3 8 1 6 4 9 2 5 7.
    void startNumberTrial()
    {
        for (char d : std::string("381649257"))
            r.random.queue((d - '1') / 9.0 + 0.05);
        player::click(f.cmdStart);
    }
    // Waits for the answer phase and answers in full, right or with the
    // first digit wrong.
    void answer(bool success)
    {
        r.clock.advance(g.state.test.t + 100);
        QString typed = QStringLiteral("381649257").left(g.state.test.k);
        if (!success) typed[0] = u'9';
        player::type(g.windows.desktop, typed);
        player::click(f.cmdAns);
        ASSERT_EQ(g.state.test.aka == 0, success);
    }
    void playNumberTrial(bool success)
    {
        startNumberTrial();
        answer(success);
    }
};

TEST_F(AdaptiveGame, StepsMoveTheScrollBarsAndTheirHandlersRun)
{
    switchOnAt(8, 300);

    playNumberTrial(true);
    playNumberTrial(true);
    startNumberTrial();
    EXPECT_EQ(f.hsclKosu.value(), 9);
    EXPECT_EQ(g.state.test.k, 9);
    EXPECT_EQ(f.lblfrKosu.caption(), QStringLiteral("9個"));
    EXPECT_EQ(f.txtKotae.maxLength(), 9);
    // The trial that start drew already shows nine digits.
    int shown = 0;
    for (int i = 0; i < 9; ++i)
        shown += f.lblSu[i].visible();
    EXPECT_EQ(shown, 9);

    answer(true);
    playNumberTrial(true);
    startNumberTrial();
    EXPECT_EQ(f.hsclTime.value(), 200);
    EXPECT_EQ(g.state.test.t, 200);
    EXPECT_EQ(f.lblfrTime.caption(), QStringLiteral("0.2秒"));
    answer(false);

    // Switched off, the level stays wherever the player leaves it.
    adaptive.setEnabled(false);
    playNumberTrial(false);
    startNumberTrial();
    EXPECT_EQ(f.hsclTime.value(), 200);
    EXPECT_EQ(f.hsclKosu.value(), 9);
}

TEST_F(AdaptiveGame, TheStatusSaysTheLevelAndWhatMovesItAndANoteFollowsEachMove)
{
    EXPECT_EQ(adaptive.statusText(), QString());
    QStringList notes;
    adaptive.moved = [&notes](const QString& note) { notes << note; };
    switchOnAt(6, 1000);
    EXPECT_EQ(adaptive.statusText(), QStringLiteral("自動調整 6個・1.0秒（あと2回正解で上がる）"));
    playNumberTrial(true);
    EXPECT_EQ(adaptive.statusText(), QStringLiteral("自動調整 6個・1.0秒（あと1回正解で上がる）"));
    playNumberTrial(true);
    EXPECT_EQ(adaptive.statusText(), QStringLiteral("自動調整 6個・1.0秒（次で上がる）"));
    startNumberTrial();
    EXPECT_EQ(adaptive.statusText(), QStringLiteral("自動調整 7個・1.0秒（あと2回正解で上がる）"));
    answer(false);
    EXPECT_EQ(adaptive.statusText(), QStringLiteral("自動調整 7個・1.0秒（次で下がる）"));
    startNumberTrial();
    EXPECT_EQ(notes, (QStringList{QStringLiteral("自動調整：7個・1.0秒に上がりました"),
                                  QStringLiteral("自動調整：6個・1.0秒に下がりました")}));
    adaptive.setEnabled(false);
    EXPECT_EQ(adaptive.statusText(), QString());
}

TEST_F(AdaptiveGame, APlayersDragMidRunStartsTheRunAfresh)
{
    switchOnAt(5, 400);

    playNumberTrial(true);
    // The player drags the count down while the next trial waits for its
    // answer: the success before the drag no longer counts.
    startNumberTrial();
    r.clock.advance(500);
    player::drag(f.hsclKosu, 3);
    player::click(f.txtKotae);
    answer(true);
    startNumberTrial();
    EXPECT_EQ(f.hsclKosu.value(), 3);
    answer(true);
    startNumberTrial();
    EXPECT_EQ(f.hsclKosu.value(), 4);
    answer(true);

    // A time the player sets is the time a miss climbs back to, so a miss
    // at that time takes an item away.
    player::drag(f.hsclTime, 700);
    playNumberTrial(false);
    startNumberTrial();
    EXPECT_EQ(f.hsclKosu.value(), 3);
    EXPECT_EQ(f.hsclTime.value(), 700);
    EXPECT_EQ(adaptive.ceilingMs(), 700);
}

} // namespace
} // namespace hn
