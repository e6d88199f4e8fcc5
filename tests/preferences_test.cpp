// Remembered settings against the model: what is kept, how it is put back
// through the player's paths, and how a bad settings file is survived.

#include "forms/player.h"
#include "preferences/remembered_settings.h"
#include "preferences/settings_file.h"
#include "preferences/zoom_steps.h"
#include "tools/scenario/runner.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace hn::preferences {
namespace {

// The restore test below expects orjlst1 to be 9 once this list is loaded.
const QString kWords = QStringLiteral(TESTS_DIR "/fixtures/words/nine.txt");
const QString kPictures = QStringLiteral(TESTS_DIR "/fixtures/pictures/nine");

// The temporary folder holds each test's settings files and is removed along with the fixture.
class Remembered : public ::testing::Test {
protected:
    // Both saving and loading default to the same file name, so a test can write and read back
    // with no name given.
    QSettings file(const QString& name = QStringLiteral("settings.ini"))
    {
        return QSettings(folder.filePath(name), QSettings::IniFormat);
    }
    // A game set up by the player: own words, number mode, five items for
    // 2.5 seconds, the small board, both colours, no lines, a name.
    static void playerSetsUp(scenario::Runner& r)
    {
        MainWindow& f = r.game->windows.main;
        player::click(f.opt2[0]);
        f.txtPath.setText(kWords);
        player::click(f.chk1);
        // Number mode is chosen after the word list is ticked; capture still keeps the list path.
        player::click(f.opt2[2]);
        f.hsclKosu.setValue(5);
        f.hsclTime.setValue(2500);
        player::click(f.opt1[0]);
        // Queued colour-dialog answers, taken in order by the two button clicks below: text colour
        // first, then background, as the restore assertions on lbl0 and fra5 show.
        r.colours.answers = {rgb(200, 0, 0), rgb(0, 0, 64)};
        player::click(f.cmdMojicolr);
        player::click(f.cmdHaicolr);
        // After this click the lines are off: Line1[0] is hidden once restored.
        player::click(f.cmdLin);
        f.txtMei[1].setText(QStringLiteral("星野"));
    }

    QTemporaryDir folder;
};

TEST_F(Remembered, SavedSettingsComeBackThroughTheHandlers)
{
    scenario::Runner before;
    playerSetsUp(before);
    RememberedSettings kept = capture(*before.game, 150);
    ASSERT_EQ(kept.wordList, kWords);
    // The settings menu's own switches travel with the rest.
    kept.adaptive = kept.enterChecks = kept.numbersInUse = kept.numberNegatives = true;
    kept.numberDigits = 4;
    // What the Qt side adds from beside the windows goes through the same file.
    kept.answerMethod = AnswerMethod::Chosen;
    kept.sound = true;
    kept.drillTerms = 12;
    kept.drillDigits = 3;
    kept.drillMs = 4500;
    kept.drillSubtraction = true;
    {
        QSettings out = file();
        save(out, kept);
    }
    QSettings in = file();
    const std::optional<RememberedSettings> loaded = load(in);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, kept);

    scenario::Runner after;
    restore(*after.game, *loaded);
    RememberedSettings back = capture(*after.game, 150);
    back.adaptive = back.enterChecks = back.numbersInUse = back.numberNegatives = true;
    back.numberDigits = 4;
    // Restoring through the window does not bring back the answer method: capture reports
    // SelfScored even though Chosen was saved.
    EXPECT_EQ(back.answerMethod, AnswerMethod::SelfScored);
    back.answerMethod = kept.answerMethod;
    back.sound = kept.sound;
    back.drillTerms = kept.drillTerms;
    back.drillDigits = kept.drillDigits;
    back.drillMs = kept.drillMs;
    back.drillSubtraction = kept.drillSubtraction;
    EXPECT_EQ(back, kept);
    // The handlers ran: what they derive from the controls followed.
    const MainWindow& f = after.game->windows.main;
    const TestState& s = after.game->state.test;
    EXPECT_EQ(s.k, 5);
    EXPECT_EQ(f.lblfrKosu.caption(), QStringLiteral("5個"));
    EXPECT_EQ(f.txtKotae.maxLength(), 5);
    EXPECT_EQ(s.t, 2500);
    EXPECT_EQ(f.lblfrTime.caption(), QStringLiteral("2.5秒"));
    // 3400 is the frame width the small board chosen with opt1[0] gives.
    EXPECT_EQ(f.fra2.width(), 3400);
    EXPECT_EQ(f.lbl0.foreColor(), rgb(200, 0, 0));
    EXPECT_EQ(f.fra5.backColor(), rgb(0, 0, 64));
    EXPECT_FALSE(f.Line1[0].visible());
    EXPECT_TRUE(s.Swithlst);
    // orjlst1 is set from the list file reloaded through the ticked box.
    EXPECT_EQ(s.orjlst1, 9);
    // The list's entries were loaded into Kotoba again, matching the first game's.
    EXPECT_EQ(after.game->state.Kotoba[0], before.game->state.Kotoba[0]);
    EXPECT_EQ(f.txtMei[1].text(), QStringLiteral("星野"));
}

TEST_F(Remembered, APictureFolderInUseComesBackInPictureMode)
{
    scenario::Runner before;
    MainWindow& f = before.game->windows.main;
    player::click(f.opt2[1]);
    // The path names a file inside the folder; capture keeps only the folder.
    f.txtPath.setText(kPictures + QStringLiteral("/a.jpg"));
    player::click(f.chk2);
    ASSERT_TRUE(before.game->state.test.Swithlst);
    const RememberedSettings kept = capture(*before.game, 100);
    EXPECT_EQ(kept.pictureFolder, kPictures);
    EXPECT_TRUE(kept.wordList.isEmpty());

    scenario::Runner after;
    restore(*after.game, kept);
    EXPECT_TRUE(after.game->windows.main.inMode(Mode::Pictures));
    EXPECT_EQ(after.game->windows.main.chk2.value(), 1);
    EXPECT_TRUE(after.game->state.test.Swithlst);
    // The picture count is reloaded from the folder, so it matches the first game's.
    EXPECT_EQ(after.game->state.test.orjlst2, before.game->state.test.orjlst2);
}

TEST_F(Remembered, TheDefaultsRestoreToTheStartUpWindow)
{
    scenario::Runner fresh;
    const RememberedSettings start = capture(*fresh.game, 100);
    EXPECT_FALSE(start.textColour);
    EXPECT_FALSE(start.backgroundColour);
    RememberedSettings defaults;
    // Only the names differ between a fresh capture and a default-built value, so they are copied
    // across before comparing.
    defaults.names = start.names;
    EXPECT_EQ(start, defaults);
    scenario::Runner again;
    restore(*again.game, start);
    // Restoring the start-up settings and capturing again gives them back unchanged.
    EXPECT_EQ(capture(*again.game, 100), start);
    EXPECT_FALSE(again.game->windows.main.lblKekka.visible());
}

TEST_F(Remembered, AVanishedSourceIsLeftOutWithoutAWord)
{
    RememberedSettings kept;
    kept.mode = 0;
    // A file that is never created in the temporary folder.
    kept.wordList = folder.filePath(QStringLiteral("gone.txt"));
    scenario::Runner r;
    restore(*r.game, kept);
    const MainWindow& f = r.game->windows.main;
    EXPECT_TRUE(f.inMode(Mode::Words));
    // The box stays unticked and no message label or fra7 frame is shown; the list switch stays
    // off.
    EXPECT_EQ(f.chk1.value(), 0);
    EXPECT_FALSE(f.lblKekka.visible());
    EXPECT_FALSE(f.fra7.visible());
    EXPECT_FALSE(r.game->state.test.Swithlst);
}

TEST_F(Remembered, ABadSettingsFileMeansDefaults)
{
    struct Case {
        const char* what;
        QByteArray contents;
        bool remembers;
    };
    const Case cases[] = {
        {"binary noise", QByteArray("\x00\xff\xfe[[[\x01=\x02\n\xc3", 11), false},
        {"not a settings file", "<html><body>hello</body></html>", false},
        {"remembering off", "[General]\nremember=false\ncount=3\n", false},
        {"values out of range",
         "[General]\nremember=true\nmode=7\ncount=42\ntime=50\nsize=-1\nzoom=1000\ntextColour=-5\n"
         "backgroundColour=abc\nnumberDigits=9\nadaptive=1\nanswerMethod=3\ndrillTerms=31\ndrillDigits=0\ndrillMs=100\n",
         true},
    };
    // Each case is written byte for byte and then read through QSettings, as the program would
    // read it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QString::fromUtf8(c.what) + QStringLiteral(".ini");
        QFile raw(folder.filePath(name));
        ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
        raw.write(c.contents);
        raw.close();
        QSettings in = file(name);
        const std::optional<RememberedSettings> loaded = load(in);
        // Remembering off yields nothing even with count=3; with remember=true, every out-of-range
        // or unreadable field falls back to its default, so the result equals
        // RememberedSettings{}.
        ASSERT_EQ(loaded.has_value(), c.remembers);
        if (loaded) {
            EXPECT_EQ(*loaded, RememberedSettings{});
        }
    }
    // A file that does not exist also yields nothing.
    QSettings missing = file(QStringLiteral("never-written.ini"));
    EXPECT_FALSE(load(missing));
}

TEST_F(Remembered, ForgettingTurnsRememberingOff)
{
    {
        QSettings out = file();
        RememberedSettings kept;
        kept.count = 3;
        save(out, kept);
        EXPECT_TRUE(rememberIsOn(out));
        // forget is called on the same QSettings that saved, and takes effect once it is written
        // out at the scope's end.
        forget(out);
    }
    QSettings in = file();
    EXPECT_FALSE(rememberIsOn(in));
    EXPECT_FALSE(load(in));
}

TEST(ZoomSteps, StepsStayWithinTheirRangeAndTheScreen)
{
    // Zoom in steps from 100 to 300: 300 is the top, a screen limit of 160 keeps 150, and 130
    // joins the steps as 150 going in and 125 going out.
    EXPECT_EQ(zoomedIn(100), 125);
    EXPECT_EQ(zoomedIn(300), 300);
    EXPECT_EQ(zoomedIn(150, 160), 150); // the screen holds no more
    EXPECT_EQ(zoomedIn(130), 150);      // off-step values join the steps
    EXPECT_EQ(zoomedOut(125), 100);
    EXPECT_EQ(zoomedOut(100), 100);
    EXPECT_EQ(zoomedOut(130), 125);
    EXPECT_EQ(nearestStep(190), 200);
    EXPECT_EQ(nearestStep(99), 100);
    // A value above 300 maps to 100 rather than to the nearest step.
    EXPECT_EQ(nearestStep(301), 100);
    // 1500/500 = 3 and 1000/400 = 2.5, the smaller of which fits; a zero width gives 1.0.
    EXPECT_DOUBLE_EQ(fittingZoom({500, 400}, {1500, 1000}), 2.5);
    EXPECT_DOUBLE_EQ(fittingZoom({0, 400}, {1500, 1000}), 1.0);
}

} // namespace
} // namespace hn::preferences
