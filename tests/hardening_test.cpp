// Storms of scrolling and clicking while a presentation runs: a player who
// drums on every control must never break the game or lose a line of the
// score list, and the next trial must play as if nothing had happened.

#include "game/game.h"
#include "tools/scenario/runner.h"

#include "tests/fixed_random.h"

#include <gtest/gtest.h>

#include <random>

namespace hn {
namespace {

TEST(Storm, ScrollingAndClickingDuringAPresentationKeepsTheScoreListAndTheNextTrial)
{
    static const char* const kModes[] = {"word", "picture", "number"};
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(kModes[mode]);
        scenario::Runner r;
        Game& g = *r.game;
        FixedRandom random(7 + mode);
        g.services.random = &random;
        std::mt19937 pick(100 + mode);
        const auto below = [&](int n) { return static_cast<int>(pick() % static_cast<uint32_t>(n)); };
        int lineNumber = 0;
        const auto run = [&](const QString& line) {
            if (!r.runLine(line, ++lineNumber)) ADD_FAILURE() << line.toStdString() << ": " << r.error.toStdString();
        };

        // A score list to keep, then a presentation of nine items of a second each.
        for (const char* line : {"set hsclKosu.Value 1", "set hsclTime.Value 100", "click cmdStart", "wait 100",
                                 "type \"1\"", "click cmdAns", "set hsclKosu.Value 9", "set hsclTime.Value 1000"})
            run(QString::fromUtf8(line));
        run(QStringLiteral("click opt2(%1)").arg(mode));
        const auto builtinWords = g.state.Kotoba;
        run(QStringLiteral("click cmdStart"));
        run(QStringLiteral("wait 1500"));

        for (int step = 0; step < 3000 && !::testing::Test::HasFailure(); ++step) {
            const QString kept = g.state.test.Itiran;
            switch (below(12)) {
            case 0:
            case 1:
                run(QStringLiteral("drag hsclKosu %1").arg(1 + below(9)));
                break;
            case 2:
            case 3:
                run(QStringLiteral("drag hsclTime %1").arg(100 + below(9901)));
                break;
            case 4:
                run(QStringLiteral("click cmdStart"));
                break;
            case 5:
                run(QStringLiteral("click cmdAns"));
                break;
            case 6:
                run(QStringLiteral("click opt1(%1)").arg(below(3)));
                break;
            case 7:
                run(below(2) ? QStringLiteral("click cmdLin") : QStringLiteral("click cmdDou"));
                break;
            case 8:
                run(below(2) ? QStringLiteral("press cmdAppear") : QStringLiteral("release cmdAppear"));
                break;
            case 9:
                run(below(2) ? QStringLiteral("click frm1") : QStringLiteral("click cmdKei"));
                break;
            case 10:
                run(QStringLiteral("click opt2(%1)").arg(below(8) ? mode : below(3)));
                break;
            case 11:
                run(QStringLiteral("wait %1").arg(below(120)));
                break;
            }
            // The score list only ever grows, and the settings agree with their bars.
            ASSERT_TRUE(g.state.test.Itiran.startsWith(kept));
            ASSERT_EQ(g.state.test.Itiran.count(QStringLiteral("\r\n")), g.state.test.ban);
            ASSERT_EQ(g.state.test.k, g.windows.main.hsclKosu.value());
            ASSERT_EQ(g.state.test.t, g.windows.main.hsclTime.value());
            const int interval = g.windows.main.tmr1.interval();
            // Number mode ticks every 50 ms; pictures and words at the display time of their start.
            ASSERT_TRUE(interval == 0 || interval == 50 || (interval >= 100 && interval <= 10000)) << interval;
        }
        EXPECT_EQ(g.state.Kotoba, builtinWords);

        // The storm over, a number trial of three digits plays and scores as usual.
        const int16_t ban = g.state.test.ban;
        run(QStringLiteral("release cmdAppear"));
        run(QStringLiteral("click opt2(2)"));
        run(QStringLiteral("drag hsclKosu 3"));
        run(QStringLiteral("drag hsclTime 500"));
        run(QStringLiteral("click cmdStart"));
        QString digits;
        for (int i = 0; i < 3; ++i)
            digits += g.windows.main.lblSu[i].caption();
        run(QStringLiteral("wait 500"));
        run(QStringLiteral("type \"%1\"").arg(digits));
        run(QStringLiteral("click cmdAns"));
        EXPECT_EQ(g.state.test.ban, ban + 1);
        EXPECT_TRUE(g.state.test.seiseki.contains(QStringLiteral("3個中－3個正解, 100% ,‥,0.5秒,")))
            << g.state.test.seiseki.toStdString();
        EXPECT_TRUE(g.windows.main.lblKekka.caption().endsWith(QStringLiteral("おめでとう！")));
    }
}

} // namespace
} // namespace hn
