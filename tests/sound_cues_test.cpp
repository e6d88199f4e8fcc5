// The sound cues: silent unless switched on; then a tick for each number of
// flash arithmetic (and none for plain words), and a chime for each verdict.

#include "drills/sound_cues.h"
#include "forms/player.h"
#include "tools/scenario/runner.h"

#include <gtest/gtest.h>

namespace hn {
namespace {

class HeardCues : public SoundPlayer {
public:
    std::vector<Cue> heard;
    void play(Cue cue) override { heard.push_back(cue); }
};

TEST(SoundCues, OffByDefaultThenTicksForFlashNumbersAndChimesForVerdicts)
{
    scenario::Runner r;
    HeardCues speaker;
    r.game->services.sound = &speaker;
    SoundCues cues(*r.game);
    MainWindow& f = r.game->windows.main;
    player::click(f.modeButton(Mode::Words));
    ASSERT_TRUE(f.hsclKosu.setValue(3));
    ASSERT_TRUE(f.hsclTime.setValue(100));
    const auto playWords = [&](const QString& selfScore) {
        for (size_t i = 0; i < r.game->state.Kotoba.size(); ++i)
            r.game->state.Kotoba[i] = QString::number(i + 1);
        player::click(f.cmdStart);
        r.clock.advance(400);
        player::click(f.cmdAns);
        if (!selfScore.isEmpty()) player::type(r.game->windows.desktop, selfScore);
    };

    playWords(QStringLiteral("3"));
    EXPECT_TRUE(speaker.heard.empty());

    cues.setEnabled(true);
    playWords(QStringLiteral("3"));
    EXPECT_EQ(speaker.heard, (std::vector<Cue>{Cue::Right}));

    speaker.heard.clear();
    player::click(f.cmdKei);
    playWords({});
    EXPECT_EQ(speaker.heard, (std::vector<Cue>{Cue::Tick, Cue::Tick, Cue::Tick, Cue::Wrong}));
}

} // namespace
} // namespace hn
