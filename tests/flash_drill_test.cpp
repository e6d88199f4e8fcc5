// The flash-arithmetic drill: its draws over many seeds, the layout of its
// time on the screen's frames, and a drill played on a frame clock of the
// test's own, from the countdown to the logged verdict.

#include "drills/flash_drill.h"
#include "fixed_random.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace hn {
namespace {

// Over 300 seeds the settings vary: 2 to 30 terms, 1 to 5 digits, subtraction on even seeds; seed
// 7, for example, gives 9 terms of 3 digits with addition only.
TEST(DrillDraws, EveryNumberHasItsDigitsNoneRepeatsAndTheTotalNeverFallsBelowZero)
{
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        FixedRandom random(seed);
        const DrillSettings s{static_cast<int>(2 + seed % 29), static_cast<int>(1 + seed % 5), 5000, seed % 2 == 0};
        const std::vector<int> terms = drawTerms(s, random);
        ASSERT_EQ(static_cast<int>(terms.size()), s.terms);
        int64_t running = 0;
        for (size_t i = 0; i < terms.size(); ++i) {
            // The digit count is taken on the absolute value, so a minus sign does not count as a
            // digit.
            EXPECT_EQ(QString::number(std::abs(terms[i])).size(), s.digits) << "seed " << seed;
            if (i > 0) {
                EXPECT_NE(std::abs(terms[i]), std::abs(terms[i - 1])) << "seed " << seed;
            }
            // The first term is always positive, and with subtraction off so is every term;
            // together with the running check, no partial total goes below zero.
            if (!s.subtraction || i == 0) {
                EXPECT_GT(terms[i], 0) << "seed " << seed;
            }
            running += terms[i];
            EXPECT_GE(running, 0) << "seed " << seed;
        }
    }
}

// 50 seeds of 10 two-digit terms give 500 terms, of which more than 50 must be negative.
TEST(DrillDraws, SubtractionIsReallyUsedAndASourceStuckOnOneNumberStillEnds)
{
    int takenAway = 0;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        FixedRandom random(seed);
        for (int t : drawTerms({10, 2, 5000, true}, random))
            takenAway += t < 0;
    }
    EXPECT_GT(takenAway, 50);

    // A source that always returns 0.5 would draw the same number every time; drawTerms must still
    // return, with neighbours that differ in size.
    class Stuck : public RandomSource {
        void reseed() override {}
        double next() override { return 0.5; }
    } stuck;
    const std::vector<int> terms = drawTerms({6, 1, 5000, true}, stuck);
    for (size_t i = 1; i < terms.size(); ++i)
        EXPECT_NE(std::abs(terms[i]), std::abs(terms[i - 1]));
}

// The table fits frames per term as the whole frames of the time split evenly, at least 2; the
// blank is a fifth of them rounded down, at least 1; and usedMs is the time those frames really
// take. Seven terms in 1000 ms at 60 Hz give 8 frames each, 7 shown and 1 blank, so 56 frames or
// 933.3 ms.
TEST(DrillFrames, EachTermTheSameWholeFramesWithABlankAndTheTimeReallyUsed)
{
    struct Case {
        int terms, totalMs;
        double hz;
        int perTerm, shown, blank;
        double usedMs;
    };
    for (const Case& c : std::vector<Case>{
             {5, 5000, 60, 60, 48, 12, 5000},             // exact
             {3, 1000, 60, 20, 16, 4, 1000},              // exact
             {7, 1000, 60, 8, 7, 1, 7 * 8 * 1000 / 60.0}, // 60 frames do not split in seven
             {30, 500, 60, 2, 1, 1, 1000},                // too fast for the screen: two frames each
             {4, 3000, 144, 108, 87, 21, 3000},           // a fast screen
             {10, 2000, 50, 10, 8, 2, 2000},
         }) {
        const FramePlan p = planFrames(c.terms, c.totalMs, c.hz);
        EXPECT_EQ(p.framesPerTerm, c.perTerm) << c.terms << " in " << c.totalMs;
        EXPECT_EQ(p.shownFrames, c.shown) << c.terms << " in " << c.totalMs;
        EXPECT_EQ(p.blankFrames, c.blank) << c.terms << " in " << c.totalMs;
        EXPECT_NEAR(p.usedMs, c.usedMs, 1e-9) << c.terms << " in " << c.totalMs;
    }
}

// A frame clock the test moves by hand, recording what the drill showed when.
class HandClock : public FrameClock {
public:
    // The clock starts at 1000, so the first countdown step in the expected lists falls at 1000.
    double now = 1000;
    double hz = 60;
    // Only one wake-up is held at a time; a later wakeAt replaces the earlier one.
    std::function<void()> pending;
    double pendingAt = 0;
    double nowMs() const override { return now; }
    double frameHz() const override { return hz; }
    void wakeAt(double atMs, std::function<void()> due) override
    {
        pendingAt = atMs;
        pending = std::move(due);
    }
    void cancel() override { pending = nullptr; }
    // Runs every wake-up due up to `until`, each exactly on time.
    void runUntil(double until)
    {
        // pending is cleared before the call, so a wake-up that schedules the next one is not
        // wiped out afterwards; the loop runs each step at its own time, in order.
        while (pending && pendingAt <= until) {
            now = pendingAt;
            std::exchange(pending, nullptr)();
        }
        // When nothing more is due, time still moves on to `until`.
        now = until;
    }
};

class Drill : public ::testing::Test {
protected:
    scenario::Runner r;
    HandClock clock;
    FlashDrill drill{*r.game, clock};
    std::vector<std::pair<double, QString>> shown;
    std::vector<Cue> cues;
    struct Handed {
        double atMs;
        Cue cue;
        double inMs;
    };
    std::vector<Handed> handed;
    std::vector<ScoredTrial> scored;

    void SetUp() override
    {
        // Records the display with the time it changed, skipping a call that leaves the display as
        // it was.
        drill.changed = [this] {
            if (shown.empty() || shown.back().second != drill.display()) shown.emplace_back(clock.now, drill.display());
        };
        // Records each cue with the time it was handed in and the lead it carried.
        drill.cue = [this](Cue c, double inMs) {
            cues.push_back(c);
            handed.push_back({clock.now, c, inMs});
        };
        r.game->events.trialScored.push_back([this](const ScoredTrial& t) { scored.push_back(t); });
    }
    // The queued values feed the runner's random source, which the drill draws from at start;
    // running to 1e9 takes the drill through the countdown to the point where it waits for an
    // answer.
    void play(DrillSettings s, std::initializer_list<double> randoms)
    {
        for (double x : randoms)
            r.random.queue(x);
        drill.setSettings(s);
        drill.start();
        clock.runUntil(1e9);
    }
};

// The randoms 0.25, 0.75 and 0.5 give the one-digit terms 3, 7 and 5. 1000 ms at 60 Hz is 20
// frames a term, 16 shown and 4 blank, so each number is preceded by a 4-frame blank and the last
// blank ends at 4000 + 60 frames.
TEST_F(Drill, CountdownThenEachNumberForItsFramesThenTheTotalIsAsked)
{
    clock.hz = 60;
    play({3, 1, 1000, false}, {0.25, 0.75, 0.5});
    ASSERT_EQ(drill.terms(), (std::vector<int>{3, 7, 5}));
    const double f = 1000.0 / 60;
    const std::vector<std::pair<double, QString>> expected = {
        {1000, "3"},         {2000, "2"},          {3000, "1"},         {4000 - 4 * f, ""},   {4000, "3"},
        {4000 + 16 * f, ""}, {4000 + 20 * f, "7"}, {4000 + 36 * f, ""}, {4000 + 40 * f, "5"}, {4000 + 56 * f, ""},
    };
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(shown[i].first, expected[i].first, 1e-6) << i;
        EXPECT_EQ(shown[i].second, expected[i].second) << i;
    }
    EXPECT_EQ(cues,
              (std::vector<Cue>{Cue::Countdown, Cue::Countdown, Cue::Countdown, Cue::Tick, Cue::Tick, Cue::Tick}));
    for (const Handed& h : handed)
        EXPECT_EQ(h.inMs, 0) << "with no lead every cue comes as it falls due";
    EXPECT_EQ(drill.phase(), FlashDrill::Phase::Answering);
    // 1000 ms splits into whole frames exactly, so no rounded time is reported.
    EXPECT_FALSE(drill.roundedTimeMs());

    // The answer is given in full-width digits and read as 15, the sum of 3, 7 and 5.
    drill.answer(QStringLiteral("１５"));
    EXPECT_EQ(drill.verdict(), QStringLiteral("正解です！"));
    EXPECT_EQ(cues.back(), Cue::Right);
    ASSERT_EQ(scored.size(), 1u);
    EXPECT_EQ(scored[0].kind, TrialKind::Drill);
    EXPECT_EQ(scored[0].itemCount, 3);
    EXPECT_EQ(scored[0].digits, 1);
    EXPECT_EQ(scored[0].displayMs, 1000);
    EXPECT_TRUE(scored[0].success);
    // Judged once: a second answer changes nothing.
    drill.answer(QStringLiteral("0"));
    EXPECT_EQ(scored.size(), 1u);
}

// A sound takes a while to be heard: with a lead, each cue is handed in at
// the last step that comes at least the lead before it, once, with the time
// left; a cue with no such step before it comes as it falls due. Stopping
// withdraws what was handed in ahead.
TEST_F(Drill, CuesAreHandedInAheadByTheLeadAtAnEarlierStep)
{
    clock.hz = 60;
    const double f = 1000.0 / 60;
    // With a 40 ms lead, the step 4 frames (66.7 ms) before each number is the last one at least
    // 40 ms ahead. The first countdown has no step before it and is handed in with 0; the second
    // and third are handed in one second early.
    drill.setCueLeadMs(40);
    play({3, 1, 1000, false}, {0.25, 0.75, 0.5});
    const std::vector<Handed> expected = {
        {1000, Cue::Countdown, 0},        {1000, Cue::Countdown, 1000},      {2000, Cue::Countdown, 1000},
        {4000 - 4 * f, Cue::Tick, 4 * f}, {4000 + 16 * f, Cue::Tick, 4 * f}, {4000 + 36 * f, Cue::Tick, 4 * f},
    };
    ASSERT_EQ(handed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(handed[i].atMs, expected[i].atMs, 1e-6) << i;
        EXPECT_EQ(handed[i].cue, expected[i].cue) << i;
        EXPECT_NEAR(handed[i].inMs, expected[i].inMs, 1e-6) << i;
    }
    // The verdict cue comes with no lead.
    drill.answer(QStringLiteral("0"));
    EXPECT_EQ(handed.back().inMs, 0);

    // Counts withdrawals: starting again withdraws what the previous run handed in ahead, and
    // stopping withdraws once more, giving 2.
    int withdrawn = 0;
    drill.cuesWithdrawn = [&withdrawn] { ++withdrawn; };
    drill.start();
    clock.runUntil(1500);
    drill.stop();
    EXPECT_EQ(withdrawn, 2) << "once as the drill starts again, once as it stops";
}

// Seven terms in 1000 ms use 933.3 ms, as in the frame table; the log keeps 933 as its display
// time.
TEST_F(Drill, TimeRoundedToFramesIsSaidAndLogged)
{
    clock.hz = 60;
    play({7, 1, 1000, false}, {});
    ASSERT_TRUE(drill.roundedTimeMs());
    EXPECT_NEAR(*drill.roundedTimeMs(), 7 * 8 * 1000 / 60.0, 1e-9);
    drill.answer(QStringLiteral("x"));
    EXPECT_TRUE(drill.verdict().startsWith(QStringLiteral("違います")));
    ASSERT_EQ(scored.size(), 1u);
    EXPECT_EQ(scored[0].displayMs, 933);
    EXPECT_FALSE(scored[0].success);
}

// The expected values show the step: two right answers in a row cut the time by a tenth, 5000 to
// 4500; a third right answer starts a new pair, so nothing changes; a wrong answer adds a tenth,
// 4500 to 4950. With adaptive off a wrong answer changes nothing, and at 60000 a wrong answer
// cannot go higher.
TEST_F(Drill, AdaptiveTimeTwoRightShortenByATenthAWrongLengthens)
{
    drill.setAdaptive(true);
    const auto round = [this](bool right) {
        drill.start();
        // Runs the drill up to the answer; after the answer, round reads the time as adjusted.
        clock.runUntil(clock.now + 1e6);
        drill.answer(right ? QString::number(drill.total()) : QStringLiteral("-1"));
        return drill.settings().totalMs;
    };
    drill.setSettings({5, 1, 5000, false});
    EXPECT_EQ(round(true), 5000);
    EXPECT_EQ(round(true), 4500);
    EXPECT_EQ(round(true), 4500);
    EXPECT_EQ(round(false), 4950);
    EXPECT_EQ(round(true), 4950);
    drill.setAdaptive(false);
    EXPECT_EQ(round(false), 4950);
    // Held to its range.
    drill.setAdaptive(true);
    drill.setSettings({5, 1, 60000, false});
    EXPECT_EQ(round(false), 60000);
}

} // namespace
} // namespace hn
