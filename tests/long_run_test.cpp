// A long session: ten thousand trials in every mode, played through the
// scenario runner with settings changed and buttons clicked at random between
// them. The run is seeded, so a failure replays exactly; at the end every line
// of the score list must still split into its nine columns.

#include "game/game.h"
#include "game/numbers.h"
#include "tools/scenario/runner.h"
#include "tools/scenario/script.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/fixed_random.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>

namespace hn {
namespace {

constexpr int kTrials = 10000;

// Counts from a score list: every parsed record, the flash arithmetic ones among them, and those
// whose last column is filled.
struct Tally {
    int records = 0;
    int flash = 0;
    int peeks = 0;
};

// Checks every record line of a score list against the columns of a trial
// record or a flash arithmetic record, and counts them.
Tally checkScoreList(const QString& list)
{
    // Each pattern is anchored at both ends, so a whole column must match; item lines allow one
    // digit from 1 to 9 and a correct count that may be negative, and percentages keep at most one
    // decimal.
    static const QRegularExpression name(QStringLiteral("^（[^,]*）$"));
    static const QRegularExpression mode(QStringLiteral("^［ [数絵字] ］ $"));
    static const QRegularExpression items(QStringLiteral("^[1-9]個中－-?[0-9]+個正解$"));
    static const QRegularExpression percent(QStringLiteral("^ -?[0-9]+(\\.[0-9])?% $"));
    static const QRegularExpression seconds(QStringLiteral("^[0-9]+(\\.[0-9]+)?秒$"));
    static const QRegularExpression peek(QStringLiteral("^(＋[0-9]+(\\.[0-9])?秒追加)?$"));
    static const QRegularExpression numbers(QStringLiteral("^[0-9]+口$"));
    static const QRegularExpression flashSeconds(QStringLiteral("^[0-9]+(\\.[0-9]+)?秒 $"));
    static const QRegularExpression flashVerdict(QStringLiteral("^(正解です！|[0-9]+個 間違いです)$"));
    const auto matches = [](const QRegularExpression& re, const QString& text) { return re.match(text).hasMatch(); };

    Tally tally;
    if (list.isEmpty()) return tally;
    // The list opens with CRLF rather than ending with one, so dropping the first two characters
    // leaves lines to split with no empty one first; a trailing CRLF would give an empty last line
    // that fails the nine-column check.
    EXPECT_TRUE(list.startsWith(QStringLiteral("\r\n")));
    const QStringList lines = list.mid(2).split(QStringLiteral("\r\n"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        SCOPED_TRACE(line.toStdString());
        const QStringList c = line.split(u',');
        // A line with the wrong number of columns fails without being counted, and the loop moves
        // on so later lines are still checked.
        if (c.size() != 9) {
            ADD_FAILURE() << "not nine columns";
            continue;
        }
        // Records are numbered from 1 in list order, so the numbering must start again after each
        // clear.
        EXPECT_EQ(c[0], QString::number(i + 1));
        EXPECT_TRUE(matches(name, c[1]));
        EXPECT_EQ(c[2], QStringLiteral("‥"));
        EXPECT_EQ(c[6], QStringLiteral("‥"));
        ++tally.records;
        // The mode column tells the two record layouts apart; flash records leave the percent
        // column as a placeholder and end with a verdict instead of a peek.
        if (c[3] == QStringLiteral("［フラッシュ暗算］ ")) {
            ++tally.flash;
            EXPECT_TRUE(matches(numbers, c[4]));
            EXPECT_EQ(c[5], QStringLiteral("‥"));
            EXPECT_TRUE(matches(flashSeconds, c[7]));
            EXPECT_TRUE(matches(flashVerdict, c[8]));
        } else {
            EXPECT_TRUE(matches(mode, c[3]));
            EXPECT_TRUE(matches(items, c[4]));
            EXPECT_TRUE(matches(percent, c[5]));
            EXPECT_TRUE(matches(seconds, c[7]));
            EXPECT_TRUE(matches(peek, c[8]));
            // Only number trials record a peek.
            if (!c[8].isEmpty()) {
                ++tally.peeks;
                EXPECT_EQ(c[3], QStringLiteral("［ 数 ］ "));
            }
        }
    }
    return tally;
}

class LongRun : public ::testing::Test {
protected:
    QTemporaryDir dir;
    scenario::Runner r;
    // The reference is bound to the runner's game during construction, so r must stay declared
    // above g or g would read an unbuilt runner.
    Game& g = *r.game;
    // Two fixed seeds: random feeds the game's own draws and pick feeds this test's choices, so a
    // failing run replays step for step.
    FixedRandom random{20240613};
    std::mt19937 pick{4711};
    int lineNumber = 0;
    Tally seen; // score lines checked so far, across clears of the list

    void check(const QString& list)
    {
        const Tally t = checkScoreList(list);
        seen.records += t.records;
        seen.flash += t.flash;
        seen.peeks += t.peeks;
    }

    void SetUp() override
    {
        // The game's random source is swapped before any trial starts, so every deal the game
        // makes comes from the seeded source.
        g.services.random = &random;
        // A word list with numbers among its words, for flash arithmetic, and a
        // picture folder of nine.
        QFile list(dir.filePath(QStringLiteral("list.txt")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("12\r\n7\r\n30\r\n5\r\n41\r\n2.5\r\n-3\r\n１００\r\n// not a word\r\nりんご\r\nみかん\r\n0\r\n");
        list.close();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("pictures")));
        // The picture folder holds nine copies of one fixture image under the names 0.jpg to
        // 8.jpg.
        for (int i = 0; i < 9; ++i)
            ASSERT_TRUE(QFile::copy(QStringLiteral(TESTS_DIR "/fixtures/pictures/nine/a.jpg"),
                                    dir.filePath(QStringLiteral("pictures/%1.jpg").arg(i))));
    }

    // n must be positive; below(15) yields 0 to 14 from the next value of pick.
    int below(int n) { return static_cast<int>(pick() % static_cast<uint32_t>(n)); }
    // chance(20) holds when below(100) falls in 0 to 19, about one call in five.
    bool chance(int percent) { return below(100) < percent; }

    void run(const QString& line)
    {
        // Each script line gets the next line number so the runner's error can point at it; a
        // failed line is recorded but play goes on, and the test loop stops at the next trial.
        if (!r.runLine(line, ++lineNumber)) ADD_FAILURE() << line.toStdString() << ": " << r.error.toStdString();
    }
    void wait(int ms) { run(QStringLiteral("wait %1").arg(ms)); }
    void type(const QString& text) { run(QStringLiteral("type ") + scenario::quote(text)); }

    // One of the things a player does between trials.
    void changeSomething()
    {
        static const int32_t colours[] = {0, 255, 8421631, 16777215, 12582912, 65280};
        static const QString names[] = {QStringLiteral("無名"), QString(), QStringLiteral("ｱｲ"),
                                        QStringLiteral("たろう　"), QStringLiteral("\"x\"")};
        // Fifteen cases with equal odds; cases 2 and 3 both pick a mode, so mode changes come
        // twice as often as any other single action.
        switch (below(15)) {
        case 0:
            // Item counts of 1 to 9 and display times of 100 to 1499 ms.
            run(QStringLiteral("drag hsclKosu %1").arg(1 + below(9)));
            break;
        case 1:
            run(QStringLiteral("drag hsclTime %1").arg(100 + below(1400)));
            break;
        case 2:
        case 3:
            run(QStringLiteral("click opt2(%1)").arg(below(3)));
            break;
        case 4:
            run(QStringLiteral("click opt1(%1)").arg(below(3)));
            break;
        case 5:
            run(QStringLiteral("click cmdLin"));
            break;
        case 6:
            run(QStringLiteral("click cmdDou"));
            break;
        case 7:
            run(QStringLiteral("click cmdKei"));
            break;
        case 8:
            run(QStringLiteral("set txtPath.Text ") + scenario::quote(dir.filePath(QStringLiteral("list.txt"))));
            run(QStringLiteral("click chk1"));
            break;
        case 9:
            run(QStringLiteral("set txtPath.Text ") + scenario::quote(dir.filePath(QStringLiteral("pictures/"))));
            run(QStringLiteral("click chk2"));
            break;
        case 10:
            run(QStringLiteral("color %1").arg(colours[below(6)]));
            run(chance(50) ? QStringLiteral("click cmdMojicolr") : QStringLiteral("click cmdHaicolr"));
            break;
        case 11:
            run(chance(50) ? QStringLiteral("click frm1") : QStringLiteral("click cmdClear"));
            break;
        case 12:
            run(QStringLiteral("set txtMei(%1).Text ").arg(below(3)) + scenario::quote(names[below(5)]));
            break;
        case 13:
            run(QStringLiteral("click cmdItiran"));
            run(QStringLiteral("click frm2.cmdCopy"));
            run(chance(50) ? QStringLiteral("click frm2.cmdTojir") : QStringLiteral("close frm2"));
            break;
        case 14:
            // With on average 1.5 actions per trial, each a 1-in-15 pick and then a 2% chance, the
            // list is cleared about once in 500 trials, some twenty times a run.
            if (chance(2)) {
                // Clearing the list: check what it held first.
                check(g.state.test.Itiran);
                run(QStringLiteral("click cmdItiran"));
                run(QStringLiteral("click frm2.cmdCler"));
                run(QStringLiteral("click frm2.cmdTojir"));
                EXPECT_EQ(g.state.test.ban, 0);
            }
            break;
        }
    }

    void playTrial()
    {
        run(QStringLiteral("click cmdStart"));
        // The item count and display time are read only after the trial has started, and the test
        // loop later checks them against the sliders.
        const int t = g.state.test.t, k = g.state.test.k;
        if (g.windows.main.inMode(Mode::Numbers)) {
            // The wait is the display time plus a 50 ms margin before any answer is given.
            wait(t + 50);
            if (chance(20)) {
                run(QStringLiteral("press cmdAppear"));
                wait(50 * (1 + below(6)));
                run(QStringLiteral("release cmdAppear"));
            }
            QString answer;
            // The answer is 0 to k+1 characters, each a newline one time in twenty and otherwise a
            // digit from 1 to 9.
            for (int i = below(k + 2); i > 0; --i)
                answer += chance(5) ? QChar(u'\n') : QChar(u'1' + below(9));
            type(answer);
            run(QStringLiteral("click cmdAns"));
            return;
        }
        // Pictures and words, one after another, then the answer panel.
        wait((k + 2) * t);
        if (g.windows.main.fra6.visible()) {
            // Half the time the count typed is the game's own fra6kei, otherwise a random 0 to
            // 199, so both right and wrong answers are recorded.
            type(chance(50) ? numberText(g.state.test.fra6kei) : QString::number(below(200)));
            run(QStringLiteral("click cmdAns"));
        } else {
            run(QStringLiteral("click cmdAns"));
            type(QString::number(below(10)));
        }
    }
};

TEST_F(LongRun, TenThousandTrialsInEveryModeLeaveAScoreListWhoseEveryLineParses)
{
    // Counts, for each of the three opt2 buttons, the trials played while it was set.
    int modes[3] = {};
    // The loop stops at the first failure so that a broken state does not pile up thousands of
    // follow-on failures.
    for (int trial = 0; trial < kTrials && !HasFailure(); ++trial) {
        for (int i = below(4); i > 0; --i)
            changeSomething();
        for (int i = 0; i < 3; ++i)
            modes[i] += g.windows.main.opt2[i].value() ? 1 : 0;
        playTrial();
        ASSERT_EQ(g.state.test.k, g.windows.main.hsclKosu.value());
        ASSERT_EQ(g.state.test.t, g.windows.main.hsclTime.value());
    }
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_FALSE(r.ended);
    const int before = seen.records;
    check(g.state.test.Itiran);
    // Records counted before the final check came from lists that were cleared; the rest must
    // match ban, the game's count of lines still in the list.
    EXPECT_EQ(seen.records - before, g.state.test.ban);
    // Every mode had its share, most trials left a record, and some were
    // flash arithmetic or peeked.
    for (int count : modes)
        EXPECT_GT(count, kTrials / 5);
    EXPECT_GT(seen.records, kTrials / 2);
    EXPECT_GT(seen.flash, 0);
    EXPECT_GT(seen.peeks, 0);
    std::cout << "[   INFO   ] " << seen.records << " records, " << seen.flash << " of flash arithmetic, " << seen.peeks
              << " with a peek\n";
}

} // namespace
} // namespace hn
