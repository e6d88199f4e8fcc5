// Practice sessions: set up as a player would, counted from the game's own
// scorings, ended by trials or by minutes, and summed up against the last.

#include "drills/practice_session.h"
#include "forms/player.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

namespace hn {
namespace {

// Each test gets a fresh scenario runner, its game and main window, and a session bound to that
// game; every summary the session reports on finishing lands in `ended`, so a test can tell how
// many times it fired.
class PracticeGame : public ::testing::Test {
protected:
    scenario::Runner r;
    Game& g = *r.game;
    MainWindow& f = g.windows.main;
    PracticeSession session{g};
    std::vector<PracticeSummary> ended;

    void SetUp() override
    {
        // The callback is hooked before any test body begins a session, so no finish goes
        // unrecorded.
        session.finished = [this](const PracticeSummary& s) { ended.push_back(s); };
    }

    // Plays a number trial of the digits 3 8 1 6 4 9 2 5 7, answered with
    // `wrong` digits wrong; `scoreTwice` presses the answer button again.
    void playNumberTrial(int wrong, bool scoreTwice = false)
    {
        // One draw is queued per digit d, (d - '1') / 9 + 0.05, which lies inside the d-th ninth
        // of [0, 1): '3' gives 2/9 + 0.05 ≈ 0.27, within [2/9, 3/9).
        for (char d : std::string("381649257"))
            r.random.queue((d - '1') / 9.0 + 0.05);
        player::click(f.cmdStart);
        // The fake clock moves past the display time t with 100 ms to spare before the answer is
        // typed.
        r.clock.advance(g.state.test.t + 100);
        // Only the first k digits make up the answer, k being the game's count: with k = 4 the
        // player types "3816".
        QString typed = QStringLiteral("381649257").left(g.state.test.k);
        for (int i = 0; i < wrong; ++i)
            typed[i] = typed[i] == u'9' ? u'1' : u'9';
        player::type(g.windows.desktop, typed);
        player::click(f.cmdAns);
        if (scoreTwice) player::click(f.cmdAns);
    }
};

TEST_F(PracticeGame, BeginsAsAPlayerSetsTheWindowAndEndsWithTheTrialThatReachesTheNumber)
{
    // Word mode first, so begin has to move the option buttons to number mode itself.
    f.opt2[0].setValue(true); // words
    // The arguments read, by what the assertions check, as kind, item count, display ms, trial
    // target and minutes.
    session.begin({TrialKind::Number, 4, 700, 3, 0});
    // The window's own handlers ran: the caption and the answer box follow the bars.
    EXPECT_TRUE(f.opt2[2].value());
    EXPECT_EQ(f.hsclKosu.value(), 4);
    EXPECT_EQ(f.hsclTime.value(), 700);
    EXPECT_EQ(f.lblfrKosu.caption(), QStringLiteral("4個"));
    EXPECT_EQ(session.progressText(), QStringLiteral("練習 0/3回"));

    // A fixed wall clock before this begin lets the summary's start time be checked exactly.
    r.wallClock.set(1'800'000'000'000);
    session.begin({TrialKind::Number, 4, 700, 3, 0});
    playNumberTrial(0, true); // scored twice, counted once
    playNumberTrial(1);
    EXPECT_EQ(session.progressText(), QStringLiteral("練習 2/3回"));
    ASSERT_TRUE(ended.empty());
    playNumberTrial(0);

    ASSERT_EQ(ended.size(), 1u);
    EXPECT_FALSE(session.running());
    const PracticeSummary& s = ended[0];
    EXPECT_EQ(s.kind, TrialKind::Number);
    EXPECT_EQ(s.startedAtMs, 1'800'000'000'000);
    EXPECT_EQ(s.trials, 3);
    EXPECT_EQ(s.successes, 2);
    // Three trials of 4 items show 12; the single wrong digit leaves 11 right and costs that trial
    // its success, hence 2 successes.
    EXPECT_EQ(s.itemsShown, 12);
    EXPECT_EQ(s.itemsRight, 11);
    EXPECT_EQ(s.longestSpan, 4);
    EXPECT_GT(s.durationMs, 0);
    // Nothing counts once it has ended.
    playNumberTrial(0);
    EXPECT_EQ(session.summary().trials, 3);
}

TEST_F(PracticeGame, BySessionMinutesItEndsWithTheFirstScoringAfterTheTimeIsUp)
{
    // A trial target of 0 with 1 minute ends by time alone.
    session.begin({TrialKind::Number, 3, 500, 0, 1});
    playNumberTrial(0);
    EXPECT_EQ(session.progressText(), QStringLiteral("練習 1回・あと1分"));
    r.clock.advance(60'000);
    ASSERT_TRUE(ended.empty());
    playNumberTrial(0);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].trials, 2);
    EXPECT_GE(ended[0].durationMs, 60'000);
}

TEST_F(PracticeGame, TrialsOfAnotherKindAndAnEarlyEndLeaveTheCountAsItIs)
{
    // A drill session with a target of 5; the number trial below belongs to another kind.
    session.begin({TrialKind::Drill, 0, 0, 5, 0});
    playNumberTrial(0);
    EXPECT_EQ(session.summary().trials, 0);
    session.finish();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].trials, 0);
    // A second finish reports nothing more.
    session.finish();
    EXPECT_EQ(ended.size(), 1u);
}

TEST(PracticeSummaryText, SaysTheFiguresAndTheChangeSinceTheLastSessionOfItsKind)
{
    // 125000 ms is 2 minutes 5 seconds; 45 right of 60 shown is 75%.
    const PracticeSummary now{TrialKind::Word, 0, 125'000, 10, 6, 60, 45, 7};
    const QString first = summaryText(now, std::nullopt);
    EXPECT_TRUE(first.contains(QStringLiteral("回数：10回（正解 6回）"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("正答率：75%")));
    EXPECT_TRUE(first.contains(QStringLiteral("最長の長さ：7")));
    EXPECT_TRUE(first.contains(QStringLiteral("かかった時間：2分5秒")));
    EXPECT_TRUE(first.contains(QStringLiteral("初めて")));

    const PracticeSummary last{TrialKind::Word, 0, 60'000, 12, 5, 60, 48, 7};
    const QString second = summaryText(now, last);
    // Against the last session: 10 - 12 = -2 trials, 75% against 48/60 = 80% gives -5 points, and
    // longest 7 against 7 gives ±0.
    EXPECT_TRUE(second.contains(QStringLiteral("前回から：回数 -2回、正答率 -5ポイント、最長 ±0")))
        << second.toStdString();
}

} // namespace
} // namespace hn
