// The real program on a virtual X server, played from the keyboard: what the
// log keeps must be what the player did and saw, with the server repeating a
// held key and framing the game in its window with the menu bar, as a
// desktop does. The offscreen platform of the binding tests does neither.

#include "tests/real_display/real_program.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace hn::real {
namespace {

using namespace std::chrono_literals;

// The peek the record's text gives, "＋1.9秒追加", in milliseconds.
std::optional<int> recordedPeekMs(const QString& record)
{
    static const QRegularExpression peek(QStringLiteral("＋([0-9.]+)秒追加"));
    const auto match = peek.match(record);
    if (!match.hasMatch()) return std::nullopt;
    return qRound(match.captured(1).toDouble() * 1000);
}

// How far the measured time on screen may lie from the display time: the
// frames of a busy machine come a little late at either end.
constexpr double kFrameSlackMs = 100;

TEST(RealDisplay, ANumberTrialPlayedFromTheKeyboardKeepsTheHeldPeekAndTheTimeOnScreen)
{
    VirtualServer server;
    RealProgram program(server, {{"mode", "2"}, {"count", "4"}, {"time", "500"}});
    ASSERT_TRUE(program.ready()) << program.problem().toStdString();

    program.tap(XK_F5);
    RealProgram::pause(900ms);
    program.type(QStringLiteral("12"));
    // Long enough for the server to repeat the key some thirty times, on a
    // machine with more to do than the game.
    std::chrono::milliseconds held;
    {
        const BusyMachine busy;
        held = program.hold(XK_F2, 2000ms);
    }
    RealProgram::pause(200ms);
    program.tap(XK_Return, XK_Control_L);
    program.tap(XK_h, XK_Control_L);
    EXPECT_TRUE(program.windowAppears(QStringLiteral("練習記録"), 5s)) << "Ctrl+H opens no training log window";

    const QList<LogRow> rows = program.logRows(1);
    EXPECT_TRUE(program.quit());
    ASSERT_EQ(rows.size(), 1);
    const LogRow& row = rows[0];
    EXPECT_EQ(row["mode"].toString(), QStringLiteral("number"));
    // The peek counts in ticks of 50 ms: it may differ from the time held by
    // one tick, and the test's own measure of the hold, taken around the
    // server's handling of the two key events, by a few milliseconds more
    // on a slow build.
    const int peekMs = row["peek_ms"].toInt();
    EXPECT_NEAR(peekMs, double(held.count()), 60.0) << "held " << held.count() << " ms";
    const std::optional<int> recorded = recordedPeekMs(row["record"].toString());
    ASSERT_TRUE(recorded) << row["record"].toString().toStdString();
    EXPECT_NEAR(*recorded, peekMs, 100.0) << row["record"].toString().toStdString();
    ASSERT_FALSE(row["shown_ms"].isNull()) << "no time on screen measured";
    EXPECT_NEAR(row["shown_ms"].toDouble(), 500.0, kFrameSlackMs);
}

TEST(RealDisplay, PictureAndWordTrialsKeepTheTimeOnScreen)
{
    struct Case {
        const char* mode; // as the settings file keeps it
        const char* logged;
    };
    for (const Case c : {Case{"0", "word"}, Case{"1", "picture"}}) {
        SCOPED_TRACE(c.logged);
        VirtualServer server;
        RealProgram program(server, {{"mode", c.mode}, {"count", "3"}, {"time", "300"}});
        ASSERT_TRUE(program.ready()) << program.problem().toStdString();

        // The board stays empty for one display time, then shows the three
        // items one after another; the player scores themself.
        program.tap(XK_F5);
        RealProgram::pause(1600ms);
        program.tap(XK_Return, XK_Control_L);
        RealProgram::pause(200ms);
        program.type(QStringLiteral("2"));

        const QList<LogRow> rows = program.logRows(1);
        EXPECT_TRUE(program.quit());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]["mode"].toString(), QLatin1String(c.logged));
        EXPECT_EQ(rows[0]["correct"].toInt(), 2);
        if (rows[0]["shown_ms"].isNull())
            ADD_FAILURE() << "no time on screen measured";
        else
            EXPECT_NEAR(rows[0]["shown_ms"].toDouble(), 3 * 300.0, kFrameSlackMs);
    }
}

TEST(RealDisplay, OnALaptopScreenTheLargeBoardTheKeysTheLogWindowAndQuittingGoAsThePlayerExpects)
{
    VirtualServer server(QSize(1366, 768));
    // The large board, remembered from an earlier run.
    RealProgram program(server, {{"mode", "2"}, {"count", "5"}, {"time", "200"}, {"size", "2"}});
    ASSERT_TRUE(program.ready()) << program.problem().toStdString();
    const QRect screen(0, 0, 1366, 768);
    const QRect game = program.windowGeometry(QStringLiteral("ホシナギ"));
    EXPECT_TRUE(screen.contains(game)) << "the game window lies off the screen";
    // The large board needs a client area of 8230 twips, 548 pixels, below
    // the menu bar; the window the game starts with holds only 445 of them.
    EXPECT_GE(game.height(), 560) << "the window does not hold the large board's panels";

    // The restored settings leave the keyboard on the mode buttons; Tab goes
    // round by 現 and 動 to 始める, then to the time bar and the count bar.
    // Right raises the count, as the thumb goes.
    for (int i = 0; i < 5; ++i)
        program.tap(XK_Tab);
    program.tap(XK_Right);
    RealProgram::pause(100ms);
    program.tap(XK_F5);
    RealProgram::pause(600ms);
    program.type(QStringLiteral("123456"));
    program.tap(XK_Return, XK_Control_L);

    program.tap(XK_h, XK_Control_L);
    ASSERT_TRUE(program.windowAppears(QStringLiteral("練習記録"), 5s));
    RealProgram::pause(300ms);
    EXPECT_TRUE(screen.contains(program.windowGeometry(QStringLiteral("練習記録"))))
        << "練習記録's buttons lie below the screen";

    const QList<LogRow> rows = program.logRows(1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]["item_count"].toInt(), 6) << "Right did not raise the count";

    // Nothing waits to be written: the process ends at once, not a second or
    // two after its window.
    EXPECT_TRUE(program.quit());
    EXPECT_LT(program.quitTook().count(), 1000) << "the process lingered " << program.quitTook().count() << " ms";
}

TEST(RealDisplay, AFlashArithmeticDrillOpenedFromTheMenuKeysIsPlayedJudgedAndLogged)
{
    VirtualServer server;
    // Two one-digit numbers in half a second, remembered from an earlier run.
    RealProgram program(server, {{"drillTerms", "2"}, {"drillDigits", "1"}, {"drillMs", "500"}});
    ASSERT_TRUE(program.ready()) << program.problem().toStdString();

    // ゲーム(G) → フラッシュ暗算(F)…; the window opens with the keyboard on
    // 口数, and Tab goes by 桁数, 秒数 and 引き算あり to 始める.
    program.tap(XK_g, XK_Alt_L);
    RealProgram::pause(300ms);
    program.tap(XK_f);
    ASSERT_TRUE(program.windowAppears(QStringLiteral("フラッシュ暗算"), 5s)) << "the menu keys open no drill";
    RealProgram::pause(300ms);
    for (int i = 0; i < 4; ++i)
        program.tap(XK_Tab);
    program.tap(XK_space);
    // The countdown's three steps, the numbers, then the answer box has the keyboard.
    RealProgram::pause(4000ms);
    // Two numbers from 1 to 9 never add up to 0: the drill must say wrong,
    // which a test that cannot see the numbers can tell from the log.
    program.type(QStringLiteral("0"));
    program.tap(XK_Return);

    const QList<LogRow> rows = program.logRows(1);
    EXPECT_TRUE(program.quit());
    ASSERT_EQ(rows.size(), 1) << "the drill's verdict reached no log row";
    const LogRow& row = rows[0];
    EXPECT_EQ(row["mode"].toString(), QStringLiteral("drill"));
    EXPECT_EQ(row["item_count"].toInt(), 2);
    EXPECT_EQ(row["digits"].toInt(), 1);
    EXPECT_EQ(row["display_ms"].toInt(), 500);
    EXPECT_EQ(row["correct"].toInt(), 0);
    EXPECT_EQ(row["success"].toInt(), 0);
    EXPECT_TRUE(row["record"].toString().contains(QStringLiteral("不正解"))) << row["record"].toString().toStdString();
}

} // namespace
} // namespace hn::real

int main(int argc, char** argv)
{
    // Qt SQL finds its drivers through the application.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
