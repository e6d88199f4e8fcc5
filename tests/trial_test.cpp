// A trial from start to verdict, played on the model with the virtual clock
// and scripted random numbers.

#include "engine/trial_handlers.h"
#include "forms/player.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace hn {
namespace {

constexpr int32_t kNavy = 12582912;
constexpr int32_t kRed = 255;
constexpr int32_t kWhite = 16777215;
constexpr int32_t kPink = 8421631;

const QString kCrLf = QStringLiteral("\r\n");

// Each test gets its own Runner, so nothing carries over between tests. Inside one test, its
// trials share one game and each new start has to reset what the last trial left behind.
class Trial : public ::testing::Test {
protected:
    scenario::Runner r;
    // g and f bind to the Runner's game, so they must stay declared after r, or they would bind
    // before the game exists.
    Game& g = *r.game;
    MainWindow& f = g.windows.main;

    // setValue reports whether the scroll bar took the value. A failed ASSERT leaves this helper
    // only, and the calling test goes on.
    void setCount(int k) { ASSERT_TRUE(f.hsclKosu.setValue(k)); }
    void setTime(int t) { ASSERT_TRUE(f.hsclTime.setValue(t)); }
    void selectMode(int index) { f.opt2[index].setValue(true); }

    // Queues random numbers that draw these digits in number mode.
    void queueDigits(const char* digits)
    {
        // Digit d gets the value (d − 1)/9 + 0.05, which lies inside its own band of width 1/9 and
        // clear of both edges. For example, '3' gives 2/9 + 0.05 ≈ 0.272, inside [0.222, 0.333).
        for (const char* d = digits; *d; ++d)
            r.random.queue((*d - '1') / 9.0 + 0.05);
    }
    // Queues random numbers that draw these pool entries out of 100.
    void queueEntries(std::initializer_list<int> entries)
    {
        // Entry e gets e/100 + 0.001, just inside its band of width 0.01. For example, 42 gives
        // 0.421.
        for (int e : entries)
            r.random.queue(e / 100.0 + 0.001);
    }

    // Advancing the virtual clock runs every timer that falls due, so a wait of t plays out t ms
    // of the trial at once.
    void wait(int ms) { r.clock.advance(ms); }
    // Keys go to whichever control has the desktop's focus, so a test that types depends on where
    // the last step left the focus.
    void type(const QString& text) { player::type(g.windows.desktop, text); }
    QString focus() const
    {
        // Returns the full name of the focused control, or "none", so tests can compare names such
        // as "txtKotae".
        return g.windows.desktop.focus() ? g.windows.desktop.focus()->fullName() : QStringLiteral("none");
    }

    QString digits() const
    {
        QString d;
        for (int i = 0; i < 9; ++i)
            d += f.lblSu[i].caption();
        return d;
    }
    // Gives one character per cell, 'x' if shown and '.' if hidden. For example, "xxx......" means
    // only the first three of the nine cells are shown.
    QString visibleCells(const ControlArray<Label>& cells) const
    {
        QString v;
        for (int i = 0; i < 9; ++i)
            v += cells[i].visible() ? u'x' : u'.';
        return v;
    }

    // A number trial with the digits 3 8 1 6 4 9 2 5 7, up to its answer phase.
    void playNumberTrial(int k, int t = 1000)
    {
        setCount(k);
        setTime(t);
        queueDigits("381649257");
        player::click(f.cmdStart);
        wait(t);
    }
};

TEST_F(Trial, NumberStartDrawsEveryDigitOnceAndShowsTheFirstK)
{
    setCount(3);
    setTime(1000);
    // The repeated 3 and 8 are drawn again.
    queueDigits("3388164925");
    player::click(f.cmdStart);

    EXPECT_EQ(digits(), QStringLiteral("381649257"));
    EXPECT_EQ(visibleCells(f.lblSu), QStringLiteral("xxx......"));
    EXPECT_EQ(visibleCells(f.lblKotae), QStringLiteral("........."));
    // The digits are shown on a 50 ms tick, not in one interval of t.
    EXPECT_EQ(f.tmr1.interval(), 50);
    EXPECT_EQ(f.lblKotae[0].foreColor(), kNavy);
    EXPECT_EQ(f.lblSu[0].foreColor(), g.state.test.Mojicolr);
    EXPECT_FALSE(f.lblMsg1.visible());
    EXPECT_FALSE(f.lblKekka.visible());
}

TEST_F(Trial, NumberDisplayEndsOnTheTickAtOrAfterTheDisplayTime)
{
    const struct {
        int t;
        int endingTick;
    } cases[] = {{1000, 20}, {100, 2}, {130, 3}, {150, 3}, {10000, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        // A fresh Runner per case means each count starts from a display that has never run.
        scenario::Runner fresh;
        Game& game = *fresh.game;
        game.windows.main.hsclTime.setValue(c.t);
        game.windows.main.hsclKosu.setValue(4);
        player::click(game.windows.main.cmdStart);
        int ticks = 0;
        // The cap of 1000 ticks makes a display that never ends fail the count instead of hanging
        // the test.
        while (!game.windows.main.lblMsg1.visible() && ticks < 1000) {
            fresh.clock.advance(50);
            ++ticks;
        }
        EXPECT_EQ(ticks, c.endingTick);
        EXPECT_FALSE(game.windows.main.lblSu[0].visible());
        EXPECT_FALSE(game.state.memory.owari);
        EXPECT_EQ(game.windows.main.tmr1.interval(), 0);
    }
}

TEST_F(Trial, EndOfNumberDisplayOpensEmptyAnswerCellsAndTheAnswerPanel)
{
    playNumberTrial(4);
    EXPECT_EQ(visibleCells(f.lblSu), QStringLiteral("........."));
    EXPECT_EQ(visibleCells(f.lblKotae), QStringLiteral("xxxxxx..."));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.lblKotae[i].backStyle(), 1);
        EXPECT_EQ(f.lblKotae[i].caption(), QString());
    }
    EXPECT_TRUE(f.fra5.visible());
    EXPECT_TRUE(f.lblMsg1.visible());
    EXPECT_EQ(focus(), QStringLiteral("txtKotae"));
}

TEST_F(Trial, AnswerCellsFollowTheItemCount)
{
    const struct {
        int k;
        const char* open;
    } cases[] = {{1, "x........"}, {2, "xx......."}, {3, "xxx......"}, {6, "xxxxxx..."}, {7, "xxxxxxxxx"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        // The same game plays every case. Each start wipes the previous trial's cells, so no fresh
        // Runner is needed.
        playNumberTrial(c.k, 100);
        EXPECT_EQ(visibleCells(f.lblKotae), QString::fromUtf8(c.open));
    }
}

TEST_F(Trial, TypedDigitsAreJudgedCellByCell)
{
    const struct {
        QString keys;
        QString kotae;
        int aka;
        const char* wrong; // x where the typed digit is marked
    } cases[] = {
        {"38164", "38164", 0, "....."},
        {"3816", "3816", 1, "....x"},
        {"38a64", "38a64", 1, "..x.."},
        {"３８１６４", "３８１６４", 5, "xxxxx"},
        // The box takes five characters: the sixth key is lost.
        {"381645", "38164", 0, "....."},
        // Enter puts CR LF into the box; the 1 fills it.
        {"38\n164", "38\r\n1", 3, "..xxx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        playNumberTrial(5);
        type(c.keys);
        EXPECT_EQ(g.state.test.Kotae, c.kotae);
        // Every answer adds one record, so ban must rise by exactly one per click.
        const int before = g.state.test.ban;
        player::click(f.cmdAns);
        EXPECT_EQ(g.state.test.aka, c.aka);
        QString marked;
        for (int i = 0; i < 5; ++i)
            marked += f.lblKotae[i].foreColor() == kRed ? u'x' : u'.';
        EXPECT_EQ(marked, QString::fromUtf8(c.wrong));
        // After judging, the first k digits are shown again. The answer cells lose their
        // background, and the cells beyond k stay empty.
        EXPECT_EQ(visibleCells(f.lblSu), QStringLiteral("xxxxx...."));
        EXPECT_EQ(f.lblKotae[0].backStyle(), 0);
        EXPECT_EQ(f.lblKotae[5].caption(), QString());
        EXPECT_EQ(g.state.test.ban, before + 1);
        EXPECT_EQ(focus(), QStringLiteral("cmdStart"));
    }
}

TEST_F(Trial, WrongCellsAreMarkedSoTheMarkShowsOnTheChosenColours)
{
    const struct {
        int32_t background;
        int32_t text;
        int32_t digitMark;  // lblSu(4)
        int32_t answerMark; // lblKotae(4)
    } cases[] = {
        {255, 0, kPink, kNavy},        {255, 255, kPink, kNavy},      {0, 255, 255, kWhite},
        {0, 8421631, 8421631, kWhite}, {0, 4227327, 4227327, kWhite}, {0, 33023, 33023, kWhite},
        {0, 8388863, 8388863, kWhite}, {0, 16711680, 16711680, kRed}, {16711680, 0, 0, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The colours are set before each trial, so every case overrides whatever the previous
        // case left.
        g.state.test.Haicolr = c.background;
        g.state.test.Mojicolr = c.text;
        playNumberTrial(5);
        type(QStringLiteral("38169"));
        player::click(f.cmdAns);
        EXPECT_EQ(f.lblSu[4].foreColor(), c.digitMark);
        EXPECT_EQ(f.lblKotae[4].foreColor(), c.answerMark);
        // A right cell keeps its colours.
        EXPECT_EQ(f.lblSu[0].foreColor(), c.text);
        EXPECT_EQ(f.lblKotae[0].foreColor(), kNavy);
    }
}

TEST_F(Trial, AnswerRightAfterStartUpChecksNothing)
{
    // Before any trial there is nothing to judge: no record, no verdict, and the focus still goes
    // to Start.
    player::click(f.cmdAns);
    EXPECT_EQ(g.state.test.ban, 0);
    EXPECT_EQ(g.state.test.Itiran, QString());
    EXPECT_FALSE(f.lblKekka.visible());
    EXPECT_EQ(focus(), QStringLiteral("cmdStart"));
}

TEST_F(Trial, AnswerDuringTheDisplayStopsItAndJudgesTheEmptyAnswer)
{
    setCount(5);
    setTime(1000);
    queueDigits("381649257");
    player::click(f.cmdStart);
    // The answer comes 300 ms into a 1000 ms display. The tick stops and the empty box is judged,
    // so all five are wrong.
    wait(300);
    player::click(f.cmdAns);
    EXPECT_EQ(f.tmr1.interval(), 0);
    EXPECT_EQ(g.state.test.aka, 5);
    // Two seconds later the display has not resumed: the panel stays closed and the digits stay as
    // the verdict left them.
    wait(2000);
    EXPECT_EQ(visibleCells(f.lblSu), QStringLiteral("xxxxx...."));
    EXPECT_FALSE(f.fra5.visible());
}

TEST_F(Trial, StartDuringTheDisplayBeginsAfresh)
{
    // A finished trial first, then a second trial that is interrupted 500 ms in by a third start.
    playNumberTrial(5, 1000);
    setTime(1000);
    queueDigits("381649257");
    player::click(f.cmdStart);
    wait(500);
    queueDigits("123456789");
    player::click(f.cmdStart);
    EXPECT_EQ(digits(), QStringLiteral("123456789"));
    EXPECT_FALSE(f.fra5.visible());
    // The third display ends a full 1000 ms after its own start, not at the 500 ms left of the
    // interrupted one, so the tick count restarts at each start.
    wait(950);
    EXPECT_FALSE(f.lblMsg1.visible());
    wait(50);
    EXPECT_TRUE(f.lblMsg1.visible());
}

TEST_F(Trial, PeekShowsTheDigitsAndCountsItsTime)
{
    playNumberTrial(5);
    type(QStringLiteral("38"));
    // While the button is held, the digits come back and the answer cells hide. The typed "38" is
    // kept and returns on release.
    player::press(f.cmdAppear);
    EXPECT_EQ(visibleCells(f.lblSu), QStringLiteral("xxxxx...."));
    EXPECT_EQ(visibleCells(f.lblKotae), QStringLiteral("........."));
    wait(600);
    player::release(f.cmdAppear);
    // t2 adds up the held time: 600 ms here. Later waits with the button up leave it unchanged.
    EXPECT_EQ(g.state.test.t2, 600);
    EXPECT_EQ(visibleCells(f.lblSu), QStringLiteral("........."));
    EXPECT_EQ(visibleCells(f.lblKotae), QStringLiteral("xxxxxx..."));
    EXPECT_EQ(f.lblKotae[1].caption(), QStringLiteral("8"));
    EXPECT_EQ(focus(), QStringLiteral("txtKotae"));
    wait(1000);
    EXPECT_EQ(g.state.test.t2, 600);

    // The next trial starts with no peek time.
    player::click(f.cmdStart);
    // Each start clears t2, so peek time belongs to one trial only.
    EXPECT_EQ(g.state.test.t2, 0);
}

TEST_F(Trial, PeekTimeStopsAtTheLargest16BitCount)
{
    playNumberTrial(5);
    g.state.test.t2 = 32700;
    player::press(f.cmdAppear);
    wait(200);
    player::release(f.cmdAppear);
    // 32700 + 200 would be 32900. The count stops at 32767, the largest 16-bit value.
    EXPECT_EQ(g.state.test.t2, 32767);
}

TEST_F(Trial, PeekDuringTheDisplayOpensTheCellsEarlyButTheDisplayKeepsItsEnd)
{
    setCount(5);
    setTime(1000);
    queueDigits("381649257");
    player::click(f.cmdStart);
    // The button is pressed 200 ms in and released 100 ms later. The display's own end still comes
    // at 1000 ms: 300 + 699 is still before it, and one more ms opens the panel.
    wait(200);
    player::press(f.cmdAppear);
    wait(100);
    player::release(f.cmdAppear);
    EXPECT_EQ(visibleCells(f.lblSu), QStringLiteral("........."));
    EXPECT_EQ(visibleCells(f.lblKotae), QStringLiteral("xxxxxx..."));
    // The focus stays on Start because the answer phase has not begun, even though the cells are
    // already open.
    EXPECT_EQ(focus(), QStringLiteral("cmdStart"));
    wait(699);
    EXPECT_FALSE(f.fra5.visible());
    wait(1);
    EXPECT_TRUE(f.fra5.visible());
    EXPECT_EQ(g.state.test.t2, 100);
}

TEST_F(Trial, PeekBeforeAnyTrialShowsTheInitialCaptions)
{
    setCount(2);
    player::press(f.cmdAppear);
    // With no trial yet, k cells show their initial caption "0".
    EXPECT_EQ(visibleCells(f.lblSu), QStringLiteral("xx......."));
    EXPECT_EQ(f.lblSu[0].caption(), QStringLiteral("0"));
    player::release(f.cmdAppear);
}

TEST_F(Trial, VerdictLineAndRecordAreBuiltPieceByPiece)
{
    const struct {
        int mode; // opt2 index: 0 words, 1 pictures, 2 digits
        int k, t, aka, t2;
        const char* line;
        const char* record;
    } cases[] = {
        {2, 7, 1000, 2, 1250, "1秒  7個中 5個正解　おしい！",
         "（無名）,‥,［ 数 ］ ,7個中－5個正解, 71.4% ,‥,1秒,＋1.2秒追加"},
        {0, 7, 1000, 2, 1250, "7秒  7個中 5個正解　おしい！", "（無名）,‥,［ 字 ］ ,7個中－5個正解, 71.4% ,‥,7秒,"},
        {2, 9, 1000, 0, 0, "1秒  9個中 9個正解　おめでとう！", "（無名）,‥,［ 数 ］ ,9個中－9個正解, 100% ,‥,1秒,"},
        {2, 9, 1000, 9, 0, "1秒  9個中 0個正解　だいじょうぶ？", "（無名）,‥,［ 数 ］ ,9個中－0個正解, 0% ,‥,1秒,"},
        {1, 9, 1000, -1, 600, "9秒  9個中 10個正解　？？ ありえない！",
         "（無名）,‥,［ 絵 ］ ,9個中－10個正解, 111.1% ,‥,9秒,"},
        {0, 9, 1000, 10, 0, "9秒  9個中 -1個正解　だいじょうぶ？",
         "（無名）,‥,［ 字 ］ ,9個中－-1個正解, -11.1% ,‥,9秒,"},
        {0, 3, 800, 3, 0, "2.4秒  3個中 0個正解　よっく見て！", "（無名）,‥,［ 字 ］ ,3個中－0個正解, 0% ,‥,2.4秒,"},
        {2, 9, 150, 5, 50, "0.1秒  9個中 4個正解　もっと遅くしないと‥",
         "（無名）,‥,［ 数 ］ ,9個中－4個正解, 44.4% ,‥,0.1秒,＋0秒追加"},
        {2, 8, 10000, 4, 32767, "10秒  8個中 4個正解　よっく見て！",
         "（無名）,‥,［ 数 ］ ,8個中－4個正解, 50% ,‥,10秒,＋32.7秒追加"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        scenario::Runner fresh;
        Game& game = *fresh.game;
        game.windows.main.opt2[c.mode].setValue(true);
        game.windows.main.fra4.setVisible(c.mode != 2);
        game.windows.main.fra5.setVisible(c.mode == 2);
        game.state.test.k = static_cast<int16_t>(c.k);
        game.state.test.t = static_cast<int16_t>(c.t);
        game.state.test.aka = static_cast<int16_t>(c.aka);
        game.state.test.t2 = static_cast<int16_t>(c.t2);
        // With ban at 2, the verdict makes record 3, and Itiran, empty in a fresh Runner, holds
        // just that one line.
        game.state.test.ban = 2;
        ShowVerdict(game);
        EXPECT_EQ(game.windows.main.lblKekka.caption(), QString::fromUtf8(c.line));
        EXPECT_TRUE(game.windows.main.lblKekka.visible());
        // The verdict is centred in fra2 by whole-width halves.
        EXPECT_EQ(game.windows.main.lblKekka.left(),
                  game.windows.main.fra2.width() / 2 - game.windows.main.lblKekka.width() / 2);
        EXPECT_EQ(game.state.test.seiseki, QString::fromUtf8(c.record));
        EXPECT_EQ(game.state.test.ban, 3);
        EXPECT_EQ(game.state.test.Itiran, kCrLf + QStringLiteral("3,") + QString::fromUtf8(c.record));
    }
}

TEST_F(Trial, RecordNameComesFromTheOpenAnswerPanel)
{
    g.state.test.k = 9;
    g.state.test.t = 1000;
    f.txtMei[0].setText(QStringLiteral("花子"));
    f.txtMei[1].setText(QString());

    // fra4 takes its name from txtMei[0]. fra5 takes it from txtMei[1], and an empty name gives
    // "（）".
    f.fra4.setVisible(true);
    ShowVerdict(g);
    EXPECT_TRUE(g.state.test.seiseki.startsWith(QStringLiteral("（花子）,")));

    // Neither panel open: the name of the previous record stays.
    f.fra4.setVisible(false);
    ShowVerdict(g);
    EXPECT_TRUE(g.state.test.seiseki.startsWith(QStringLiteral("（花子）,")));

    f.fra5.setVisible(true);
    ShowVerdict(g);
    EXPECT_TRUE(g.state.test.seiseki.startsWith(QStringLiteral("（）,")));

    EXPECT_EQ(g.state.test.ban, 3);
    EXPECT_EQ(g.state.test.Itiran.count(kCrLf), 3);
    // Records are numbered from 1 because ban starts at 0 in this fixture.
    EXPECT_TRUE(g.state.test.Itiran.startsWith(kCrLf + QStringLiteral("1,（花子）")));
}

TEST_F(Trial, RecordNumberStopsAtTheLargest16BitNumber)
{
    g.state.test.k = 9;
    // ban is already at the 16-bit limit, so both further records reuse 32767 instead of wrapping.
    g.state.test.ban = std::numeric_limits<int16_t>::max();
    ShowVerdict(g);
    ShowVerdict(g);
    EXPECT_EQ(g.state.test.ban, 32767);
    EXPECT_EQ(g.state.test.Itiran.count(kCrLf + QStringLiteral("32767,")), 2);
}

// A word trial up to its self-scoring panel.
class SelfScore : public Trial {
protected:
    void playWordTrial(int k)
    {
        selectMode(0);
        setCount(k);
        setTime(100);
        player::click(f.cmdStart);
        wait((k + 1) * 100);
        ASSERT_TRUE(f.fra4.visible());
        player::click(f.txtSeikai);
    }
};

TEST_F(SelfScore, ScoreGivesAVerdictAndMovesOn)
{
    playWordTrial(9);
    EXPECT_EQ(f.lblSeikai1.caption(), QStringLiteral("の自己採点＝ 9個中"));
    type(QStringLiteral("77"));
    // The first 7 scores 9 − 7 = 2 wrong and moves the focus to Start. Only one record is made,
    // and the box holds a single 7.
    EXPECT_EQ(f.txtSeikai.text(), QStringLiteral("7"));
    EXPECT_EQ(g.state.test.aka, 2);
    EXPECT_EQ(g.state.test.ban, 1);
    EXPECT_EQ(focus(), QStringLiteral("cmdStart"));
}

TEST_F(SelfScore, ScoreAboveTheCountKeepsTheFocusForACorrection)
{
    playWordTrial(5);
    type(QStringLiteral("7"));
    // 7 out of 5 gives aka = −2. The verdict says so, but the focus stays in the box so the score
    // can be corrected.
    EXPECT_EQ(g.state.test.aka, -2);
    EXPECT_TRUE(f.lblKekka.caption().endsWith(QStringLiteral("？？ ありえない！")));
    EXPECT_EQ(focus(), QStringLiteral("txtSeikai"));
    player::erase(g.windows.desktop);
    // Erasing leaves an empty box, which scores as 0 correct: aka 5, a second record, and the
    // focus moves on.
    EXPECT_EQ(g.state.test.aka, 5);
    EXPECT_EQ(g.state.test.ban, 2);
    EXPECT_EQ(focus(), QStringLiteral("cmdStart"));
}

TEST_F(SelfScore, EntriesAreRoundedHalfToEvenAndOutOfRangeOnesIgnored)
{
    const struct {
        const char* entry;
        int aka; // 99 where the entry must be ignored
    } cases[] = {
        {"2.5", 6},        {"3.5", 6},    {"1.49", 8},    {"abc", 9},  {"-3", 12},
        {"32767", -32758}, {"32768", 99}, {"-32759", 99}, {"1e9", 99},
    };
    playWordTrial(9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // aka is preset to 99 before each entry, so an ignored entry shows as 99 still being
        // there.
        g.state.test.aka = 99;
        const int before = g.state.test.ban;
        f.txtSeikai.setText(QString::fromUtf8(c.entry));
        EXPECT_EQ(g.state.test.aka, c.aka);
        EXPECT_EQ(g.state.test.ban, before + (c.aka == 99 ? 0 : 1));
    }
}

TEST_F(SelfScore, NoScoreOutsideTheAnswerPhase)
{
    playWordTrial(9);
    type(QStringLiteral("7"));
    ASSERT_EQ(g.state.test.ban, 1);
    // The next start empties the box while the question is already hidden.
    player::click(f.cmdStart);
    EXPECT_EQ(f.txtSeikai.text(), QString());
    EXPECT_EQ(g.state.test.ban, 1);
    EXPECT_EQ(g.state.test.aka, 0);
}

// Picture trials, with a small picture of its own in every built-in slot.
class PictureTrial : public Trial {
protected:
    void SetUp() override
    {
        // Gives each of the 100 built-in slots a distinct 2×2 picture tagged "p<i>", so a draw can
        // be recognised by its tag.
        for (int i = 0; i < 100; ++i) {
            QImage image(2, 2, QImage::Format_RGB32);
            image.fill(i);
            // The fixture's constructor has already run, so f is ready to use in SetUp.
            f.img2[i].setPicture(std::make_shared<PictureData>(PictureData{image, QStringLiteral("p%1").arg(i)}));
        }
        selectMode(1);
    }
    QString shown() const { return f.img0.picture() ? f.img0.picture()->tag : QStringLiteral("none"); }
};

TEST_F(PictureTrial, ShowsEachPictureInTurnThenRevealsThemInTheirCells)
{
    setCount(3);
    setTime(1000);
    // Four values for three pictures: the second 42 repeats and is drawn again, so the pictures
    // are p42, p7 and p99.
    queueEntries({42, 42, 7, 99});
    player::click(f.cmdStart);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(f.Line1[i].visible());
    EXPECT_EQ(f.img1[0].picture()->tag, QStringLiteral("p42"));
    EXPECT_EQ(f.img1[1].picture()->tag, QStringLiteral("p7"));
    EXPECT_EQ(f.img1[2].picture()->tag, QStringLiteral("p99"));
    EXPECT_FALSE(f.img1[0].visible());

    // At t = 1000 the pictures appear at 1000, 2000 and 3000 ms and go at 4000. Each check here
    // falls 1 ms before the next change: 999, then 1999, 2999, 3999.
    wait(999);
    EXPECT_FALSE(f.img0.visible());
    for (const char* tag : {"p42", "p7", "p99"}) {
        wait(1000);
        EXPECT_TRUE(f.img0.visible());
        EXPECT_EQ(shown(), QString::fromUtf8(tag));
    }
    wait(1);
    EXPECT_FALSE(f.img0.visible());
    EXPECT_TRUE(f.fra4.visible());
    EXPECT_TRUE(f.lblMsg1.visible());
    EXPECT_EQ(f.lblSeikai1.caption(), QStringLiteral("の自己採点＝ 3個中"));
    EXPECT_EQ(focus(), QStringLiteral("cmdAns"));
    EXPECT_EQ(f.tmr1.interval(), 0);
    EXPECT_EQ(g.state.memory.hyoji, 0);

    player::click(f.cmdAns);
    // The answer reveals the three pictures in their numbered cells and moves the focus to the
    // score box.
    EXPECT_EQ(visibleCells(f.lblBan), QStringLiteral("xxx......"));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(f.img1[i].visible());
    EXPECT_EQ(focus(), QStringLiteral("txtSeikai"));
}

TEST_F(PictureTrial, StartDuringTheDisplayKeepsTheShownPictureUntilTheFirstNewTick)
{
    setCount(3);
    setTime(1000);
    queueEntries({42, 7, 99});
    player::click(f.cmdStart);
    // At 2000 ms the second picture, p7, is on screen when the new start comes.
    wait(2000);
    queueEntries({11, 22, 33});
    player::click(f.cmdStart);
    EXPECT_TRUE(f.img0.visible());
    EXPECT_EQ(shown(), QStringLiteral("p7"));
    EXPECT_FALSE(f.img1[1].visible());
    // The new trial's first picture comes one full interval after its start. Until then the old
    // one stays shown.
    wait(999);
    EXPECT_EQ(shown(), QStringLiteral("p7"));
    wait(1);
    EXPECT_EQ(shown(), QStringLiteral("p11"));
}

TEST_F(PictureTrial, DrawsFromTheLoadedPicturesWhileTheyReplaceTheBuiltIns)
{
    auto picture = std::make_shared<PictureData>(PictureData{QImage(1, 1, QImage::Format_RGB32), "mine.jpg"});
    f.img3[5].setPicture(picture);
    setCount(1);
    // With Swithlst set, entry 5 is taken from img3[5], not from img2[5]. The cell gets the very
    // same picture object, as the pointer comparison shows.
    g.state.test.Swithlst = true;
    queueEntries({5});
    player::click(f.cmdStart);
    EXPECT_EQ(f.img1[0].picture(), picture);
}

TEST_F(PictureTrial, AnswerDuringTheDisplayRevealsButLetsTheDisplayRun)
{
    setCount(3);
    setTime(1000);
    player::click(f.cmdStart);
    wait(1500);
    player::click(f.cmdAns);
    EXPECT_TRUE(f.img1[0].visible());
    // Answering early reveals the pictures, but the 1000 ms tick keeps running. By 4000 ms the
    // display has ended and opened the panel.
    EXPECT_EQ(f.tmr1.interval(), 1000);
    wait(2500);
    EXPECT_TRUE(f.fra4.visible());
}

TEST_F(Trial, WordTrialCountsTheNumberWordsForFlashArithmetic)
{
    g.state.Kotoba[0] = QStringLiteral("１２");
    g.state.Kotoba[1] = QStringLiteral("3");
    g.state.Kotoba[2] = QStringLiteral("ねこ");
    g.state.Kotoba[3] = QStringLiteral("12ねこ");
    selectMode(0);
    setCount(4);
    setTime(100);
    queueEntries({0, 1, 2, 3});
    player::click(f.cmdStart);
    EXPECT_EQ(f.lblKotae[0].caption(), QStringLiteral("１２"));
    EXPECT_EQ(f.lblKotae[0].foreColor(), g.state.test.Mojicolr);
    // Only whole entries that are numbers count: full-width "１２" counts as 12, and "3" counts as
    // 3, so the total is 15 from 2 number words. "ねこ" and "12ねこ" are not counted.
    EXPECT_EQ(g.state.test.fra6kei, 15);
    EXPECT_EQ(g.state.test.suji, 2);

    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        wait(100);
        shown << f.lbl0.caption();
    }
    EXPECT_EQ(shown.join(u'|'), QStringLiteral("１２|3|ねこ|12ねこ"));
    wait(100);
    EXPECT_FALSE(f.lbl0.visible());

    player::click(f.cmdAns);
    EXPECT_EQ(visibleCells(f.lblKotae), QStringLiteral("xxxx....."));
    EXPECT_EQ(visibleCells(f.lblBan), QStringLiteral("xxxx....."));
    EXPECT_EQ(focus(), QStringLiteral("txtSeikai"));
}

// Word trials with flash arithmetic switched on.
class Flash : public Trial {
protected:
    void playFlashTrial(std::initializer_list<const char*> words, int t = 500)
    {
        int i = 0;
        // The given words fill the first slots, and every other slot gets a non-number "w<i>". The
        // queued entries 0 to k−1 then show the words in order.
        for (const char* w : words)
            g.state.Kotoba[static_cast<size_t>(i++)] = QString::fromUtf8(w);
        for (; i < 100; ++i)
            g.state.Kotoba[static_cast<size_t>(i)] = QStringLiteral("w%1").arg(i);
        selectMode(0);
        // cmdKei_Click toggles flash arithmetic, so it is clicked only when flash is off.
        if (!g.state.memory.anzan) cmdKei_Click(g);
        const int k = static_cast<int>(words.size());
        setCount(k);
        setTime(t);
        for (int e = 0; e < k; ++e)
            queueEntries({e});
        player::click(f.cmdStart);
        wait((k + 1) * t);
    }
};

TEST_F(Flash, WorkedExampleVerdictLineAndRecord)
{
    playFlashTrial({"12", "7", "30", "5", "41"});
    // 12 + 7 + 30 + 5 + 41 = 95. "96" differs from it in one place. The time is 5 × 500 ms = 2.5
    // s.
    EXPECT_EQ(g.state.test.fra6kei, 95);
    EXPECT_FALSE(f.fra4.visible());
    EXPECT_EQ(focus(), QStringLiteral("txtfra8kei"));
    type(QStringLiteral("96"));
    player::click(f.cmdAns);
    EXPECT_EQ(f.lblfr6hantei.caption(), QStringLiteral("5口－2.5秒 1個 間違いです"));
    const QString record = QStringLiteral("（無名）,‥,［フラッシュ暗算］ ,5口,‥,‥,2.5秒 ,1個 間違いです");
    EXPECT_EQ(g.state.test.seiseki, record);
    EXPECT_EQ(g.state.test.Itiran, kCrLf + QStringLiteral("1,") + record);
    EXPECT_EQ(f.lblfra6seikai.caption(), QStringLiteral("95"));
    // A flash answer leaves aka and the ordinary verdict line alone.
    EXPECT_EQ(g.state.test.aka, 0);
    EXPECT_FALSE(f.lblKekka.visible());
}

TEST_F(Flash, TotalsAreComparedRightAligned)
{
    const struct {
        double correct;
        const char* typed;
        const char* verdict;
    } cases[] = {
        {95, "95", "正解です！"},      {95, "96", "1個 間違いです"},   {95, "5", "1個 間違いです"},
        {5, "05", "1個 間違いです"},   {0, "00", "正解です！"},        {95, "", "2個 間違いです"},
        {95, "95 ", "3個 間違いです"}, {3.75, "3.75", "正解です！"},   {3.75, "3,75", "1個 間違いです"},
        {-4, "-4", "正解です！"},      {95, "９５", "2個 間違いです"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        g.state.test.fra6kei = c.correct;
        g.state.test.suji = 2;
        g.state.test.k = 2;
        // Calling ShowFlashVerdict directly, the heading is k口 and k × t: 2 × 1000 ms gives 2秒.
        g.state.test.t = 1000;
        f.txtfra8kei.setText(QString::fromUtf8(c.typed));
        ShowFlashVerdict(g);
        EXPECT_EQ(f.lblfr6hantei.caption(), QStringLiteral("2口－2秒 ") + QString::fromUtf8(c.verdict));
    }
}

TEST_F(Flash, ATotalPastTheLargestFloatIsNeverRightAndIsShownAsOverflowed)
{
    struct Case {
        const char* name;
        std::initializer_list<const char*> words;
        const char* typed;
        const char* verdict;
        QString shownTotal;
    };
    // 1e308 plus 0 stays finite and is shown written out: "1" and 308 zeros, 309 digits. So an
    // empty answer misses 309 places.
    const QString largest = QStringLiteral("1") + QString(308, u'0');
    const Case cases[] = {
        // Nine numbers near the largest float add up past it.
        {"an empty answer",
         {"1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "1e308"},
         "",
         "1個 間違いです",
         QStringLiteral("桁あふれ")},
        {"the text an overflowed total once showed",
         {"1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "1e308"},
         "inf",
         "3個 間違いです",
         QStringLiteral("桁あふれ")},
        {"a short answer, whose padding once read as 0 like the overflowed total",
         {"1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "1e308"},
         "5",
         "1個 間違いです",
         QStringLiteral("桁あふれ")},
        {"the overflow text itself", {"1e308", "1e308"}, "桁あふれ", "4個 間違いです", QStringLiteral("桁あふれ")},
        // Just inside the largest float the total is an ordinary one.
        {"the largest total that is finite", {"1e308", "0"}, "", "309個 間違いです", largest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nine times 1e308 overflows the double. The total shows the overflow text, and no typed
        // answer, that text included, matches it.
        playFlashTrial(c.words);
        f.txtfra8kei.setText(QString::fromUtf8(c.typed));
        player::click(f.cmdAns);
        // Nine words at 500 ms take 4.5 s, and two words take 1 s.
        const QString time = c.words.size() == 9 ? QStringLiteral("4.5") : QStringLiteral("1");
        EXPECT_EQ(f.lblfr6hantei.caption(), QString::number(c.words.size()) + QStringLiteral("口－") + time +
                                                QStringLiteral("秒 ") + QString::fromUtf8(c.verdict));
        EXPECT_TRUE(g.state.test.seiseki.endsWith(QStringLiteral("秒 ,") + QString::fromUtf8(c.verdict)));
        EXPECT_EQ(f.lblfra6seikai.caption(), c.shownTotal);
    }
    // The largest finite total typed in full is right.
    f.txtfra8kei.setText(largest);
    player::click(f.cmdAns);
    EXPECT_EQ(f.lblfr6hantei.caption(), QStringLiteral("2口－1秒 正解です！"));
}

TEST_F(Flash, NoNumbersAmongTheWordsMeansNoFlashVerdict)
{
    playFlashTrial({"ねこ", "いぬ"});
    EXPECT_EQ(f.lblfr6hantei.caption(), QStringLiteral("数字の行はありません"));
    // With no number words there is nothing to judge: no record is made, and the total shows "？".
    player::click(f.cmdAns);
    EXPECT_EQ(g.state.test.ban, 0);
    EXPECT_EQ(f.lblfra6seikai.caption(), QStringLiteral("？"));
}

TEST_F(Flash, SwitchTogglesBetweenTheFlashAndTheSelfScoringPanels)
{
    selectMode(0);
    // Each click swaps the flash panel and the self-scoring panel, and changes the button's
    // caption and tip. The hint line is the same both ways.
    cmdKei_Click(g);
    EXPECT_TRUE(f.fra6.visible());
    EXPECT_FALSE(f.fra4.visible());
    EXPECT_EQ(f.cmdKei.caption(), QStringLiteral("戻"));
    EXPECT_EQ(f.cmdKei.toolTipText(), QStringLiteral("もう一度クリックすると戻ります"));
    EXPECT_EQ(f.lblfr6hantei.caption(), QStringLiteral("数字が出るときだけです"));
    cmdKei_Click(g);
    EXPECT_FALSE(f.fra6.visible());
    EXPECT_TRUE(f.fra4.visible());
    EXPECT_EQ(f.cmdKei.caption(), QStringLiteral("Fls"));
    EXPECT_EQ(f.cmdKei.toolTipText(), QStringLiteral("単語の代わりに数字を入れるとフラッシュ暗算になります"));
    EXPECT_EQ(f.lblfr6hantei.caption(), QStringLiteral("数字が出るときだけです"));
}

TEST_F(Trial, ShiftButtonMovesTheAnswerCellsAndBack)
{
    const float left = f.lblKotae[4].left(), top = f.lblKotae[4].top();
    player::click(f.cmdDou);
    // One click moves the answer cells 500 twips right and 500 down, and the next click moves them
    // back.
    EXPECT_EQ(f.lblKotae[4].left(), left + 500);
    EXPECT_EQ(f.lblKotae[4].top(), top + 500);
    player::click(f.cmdDou);
    // Twips are 32-bit floats: the way out and back may lose a bit far below a pixel.
    EXPECT_NEAR(f.lblKotae[4].left(), left, 0.01);
    EXPECT_NEAR(f.lblKotae[4].top(), top, 0.01);
}

TEST_F(Flash, ListenersHearEachScoringWithTheTrialsNumberAndRecord)
{
    std::vector<ScoredTrial> heard;
    int starts = 0;
    g.events.trialScored.push_back([&](const ScoredTrial& t) { heard.push_back(t); });
    g.events.startPressed.push_back([&] {
        // The start is announced before the new trial counts.
        EXPECT_EQ(g.state.trialsStarted, starts);
        ++starts;
    });

    playFlashTrial({"12", "7", "30", "5", "41"});
    type(QStringLiteral("95"));
    player::click(f.cmdAns);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, TrialKind::Flash);
    EXPECT_EQ(heard[0].trial, 1);
    EXPECT_TRUE(heard[0].success);
    EXPECT_EQ(heard[0].correct, 1);
    EXPECT_EQ(heard[0].record, g.state.test.seiseki);

    // A number trial answered twice is the same trial both times.
    if (g.state.memory.anzan) cmdKei_Click(g);
    selectMode(2);
    playNumberTrial(5, 700);
    // "38100" against "38164" has 3 right. Both answers report the same trial number 2, with the
    // same figures each time.
    type(QStringLiteral("38100"));
    player::click(f.cmdAns);
    player::click(f.cmdAns);
    ASSERT_EQ(heard.size(), 3u);
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(heard[i].trial, 2);
        EXPECT_EQ(heard[i].kind, TrialKind::Number);
        EXPECT_EQ(heard[i].itemCount, 5);
        EXPECT_EQ(heard[i].displayMs, 700);
        EXPECT_EQ(heard[i].correct, 3);
        EXPECT_FALSE(heard[i].success);
        EXPECT_EQ(heard[i].player, QStringLiteral("無名"));
    }
    EXPECT_EQ(starts, 2);
}

} // namespace
} // namespace hn
