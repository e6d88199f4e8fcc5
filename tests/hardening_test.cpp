// Storms of scrolling and clicking while a presentation runs: a player who
// drums on every control must never break the game or lose a line of the
// score list, and the next trial must play as if nothing had happened.

#include "engine/game.h"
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
        g.svc.random = &random;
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
        const auto builtinWords = g.Kotoba;
        run(QStringLiteral("click cmdStart"));
        run(QStringLiteral("wait 1500"));

        for (int step = 0; step < 3000 && !::testing::Test::HasFailure(); ++step) {
            const QString kept = g.s.Itiran;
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
            ASSERT_TRUE(g.s.Itiran.startsWith(kept));
            ASSERT_EQ(g.s.Itiran.count(QStringLiteral("\r\n")), g.s.ban);
            ASSERT_EQ(g.s.k, g.f.hsclKosu.value());
            ASSERT_EQ(g.s.t, g.f.hsclTime.value());
            const int interval = g.f.tmr1.interval();
            // Number mode ticks every 50 ms; pictures and words at the display time of their start.
            ASSERT_TRUE(interval == 0 || interval == 50 || (interval >= 100 && interval <= 10000)) << interval;
        }
        EXPECT_EQ(g.Kotoba, builtinWords);

        // The storm over, a number trial of three digits plays and scores as usual.
        const int16_t ban = g.s.ban;
        run(QStringLiteral("release cmdAppear"));
        run(QStringLiteral("click opt2(2)"));
        run(QStringLiteral("drag hsclKosu 3"));
        run(QStringLiteral("drag hsclTime 500"));
        run(QStringLiteral("click cmdStart"));
        QString digits;
        for (int i = 0; i < 3; ++i)
            digits += g.f.lblSu[i].caption();
        run(QStringLiteral("wait 500"));
        run(QStringLiteral("type \"%1\"").arg(digits));
        run(QStringLiteral("click cmdAns"));
        EXPECT_EQ(g.s.ban, ban + 1);
        EXPECT_TRUE(g.s.seiseki.contains(QStringLiteral("3個中－3個正解, 100% ,‥,0.5秒,")))
            << g.s.seiseki.toStdString();
        EXPECT_TRUE(g.f.lblKekka.caption().endsWith(QStringLiteral("おめでとう！")));
    }
}

} // namespace
} // namespace hn
