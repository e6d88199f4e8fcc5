// The measured time on screen: from the first frame painted with the items
// to the first painted without them, the presentation alone.

#include "forms/player.h"
#include "tools/scenario/runner.h"
#include "training_log/shown_time_meter.h"

#include <gtest/gtest.h>

namespace hn::training {
namespace {

TEST(ShownTime, FromTheFirstFrameWithTheItemsToTheFirstWithout)
{
    struct Case {
        const char* mode; // the option button of the mode
        int k, t;
        double expected;
    };
    // Digits show from the click; pictures and words from the first tick.
    for (const Case& c : {Case{"opt2(2)", 3, 1000, 1006}, Case{"opt2(0)", 3, 500, 1500}}) {
        scenario::Runner r;
        const PlayerControls f = r.game->controls();
        ShownTimeMeter meter(f);
        r.game->events.startPressed.push_back([&] { meter.trialStarted(); });
        for (const QString& line :
             {QStringLiteral("click %1").arg(QLatin1String(c.mode)), QStringLiteral("set hsclKosu.Value %1").arg(c.k),
              QStringLiteral("set hsclTime.Value %1").arg(c.t)})
            ASSERT_TRUE(r.runLine(line, 1)) << r.error.toStdString();
        meter.framePainted(0);
        ASSERT_TRUE(r.runLine(QStringLiteral("random 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9"), 1));
        ASSERT_TRUE(r.runLine(QStringLiteral("click cmdStart"), 1));
        const bool fromClick = itemsOnShow(f);
        meter.framePainted(2);
        if (!fromClick) {
            r.clock.advance(c.t);
            meter.framePainted(c.t + 3.0);
        }
        EXPECT_FALSE(meter.shownMs());
        r.clock.advance(fromClick ? c.t : c.k * c.t);
        ASSERT_FALSE(itemsOnShow(f)) << c.mode;
        const double hiddenAt = fromClick ? 1008 : c.t + 3.0 + c.k * c.t;
        meter.framePainted(hiddenAt);
        ASSERT_TRUE(meter.shownMs()) << c.mode;
        EXPECT_DOUBLE_EQ(*meter.shownMs(), c.expected) << c.mode;

        // Peeking afterwards changes nothing; a new trial starts afresh.
        player::press(f.peekButton());
        meter.framePainted(hiddenAt + 500);
        player::release(f.peekButton());
        meter.framePainted(hiddenAt + 900);
        EXPECT_DOUBLE_EQ(*meter.shownMs(), c.expected);
        meter.trialStarted();
        EXPECT_FALSE(meter.shownMs());
    }
}

} // namespace
} // namespace hn::training
