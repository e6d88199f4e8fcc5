// The main window in its frame, as the program shows it: the menu bar's
// shortcuts reach the buttons' own paths, the held peek key, the window that
// fits its panels, zoom and full screen.

#include "forms/player.h"
#include "platform/dialogs/help_windows.h"
#include "platform/menus/game_commands.h"
#include "platform/menus/settings_switch.h"
#include "platform/menus/training_actions.h"
#include "platform/frame/game_window.h"
#include "platform/controls/units.h"
#include "preferences/zoom_steps.h"
#include "tests/gui/on_screen.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QDialog>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest/QTest>

namespace hn::ui {
namespace {

// Test fixture that shows the main window the way the program does. The callback given to OnScreen
// acts only on the main window's form: it wraps that form's FormWindow in a GameWindow frame and
// hangs a GameCommands object on the frame. It keeps no pointer to either, so the constructor body
// finds both again once OnScreen has built the windows.
class Framed : public OnScreen {
protected:
    Framed()
        : OnScreen([this](Form& form, FormWindow& window) {
              if (&form != &game->windows.main) return;
              auto* frame = new GameWindow(window);
              new GameCommands(*game, *frame);
          })
    {
        // The callback has already run inside OnScreen's constructor, so the top-level window of
        // the main form's widget is the GameWindow made there. That is why the static_cast here is
        // sound.
        frame = static_cast<GameWindow*>(screen->window(game->windows.main)->window());
        // GameCommands was created with the frame as its parent, so it is found among the frame's
        // children. If none is found, commands stays null.
        for (QObject* child : frame->children())
            if (auto* c = dynamic_cast<GameCommands*>(child)) commands = c;
        // The frame is activated and pending events are processed before any test sends keys, so
        // focus and window-level shortcuts are in place from the first press.
        frame->activateWindow();
        QCoreApplication::processEvents();
    }

    // The main form's own client window inside the frame. The size and placement tests compare it
    // with the frame around it.
    FormWindow& client() { return frame->client(); }
    // A key as the keyboard gives it, shortcuts first, to the focused widget.
    void press(QKeySequence keys)
    {
        // With nothing focused, the key goes to the frame itself, so that the menu bar's shortcuts
        // can still see it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frame;
        // Only the first combination of the sequence is sent. Every sequence the tests pass holds
        // exactly one key.
        const QKeyCombination combination = keys[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
    // Sends an F2 event straight to the focused widget. A hand-built QKeyEvent is used so the
    // auto-repeat flag can be set, which is how a held key reaches the program between its first
    // press and its final release.
    static void send(QEvent::Type type, bool repeated)
    {
        QKeyEvent e(type, Qt::Key_F2, Qt::NoModifier, QString(), repeated);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    }

    GameWindow* frame = nullptr;
    GameCommands* commands = nullptr;
};

// Each case replaces the button's Click handler with a counter, so the count shows exactly how
// many clicks the shortcut caused.
TEST_F(Framed, EachShortcutIsTheClickOfItsButtonAndNothingWhereTheClickIsNothing)
{
    MainWindow& f = game->windows.main;
    struct Case {
        QKeySequence keys;
        CommandButton& button;
    };
    const Case cases[] = {
        {QKeySequence(Qt::Key_F5), f.cmdStart},
        {QKeySequence(Qt::CTRL | Qt::Key_Return), f.cmdAns},
        {QKeySequence(Qt::CTRL | Qt::Key_Enter), f.cmdAns},
        {QKeySequence(Qt::CTRL | Qt::Key_L), f.cmdItiran},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), f.cmdEnd},
    };
    // One pass checks four situations: a plain press; a press while the answer box has focus; a
    // press on a disabled button; and a press while fra1 is hidden. Only the first two may click,
    // so the count must end at 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toString().toStdString());
        int clicks = 0;
        c.button.Click = [&clicks] { ++clicks; };
        press(c.keys);
        EXPECT_EQ(clicks, 1);
        // The answer box has the keyboard: the key is still the command's.
        f.fra5.setVisible(true);
        player::click(f.txtKotae);
        press(c.keys);
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(f.txtKotae.text(), QString());
        f.fra5.setVisible(false);
        // Neither a disabled button nor a hidden fra1 may let the shortcut through. The count is
        // checked once, after both presses, and must still be 2.
        c.button.setEnabled(false);
        press(c.keys);
        c.button.setEnabled(true);
        f.fra1.setVisible(false);
        press(c.keys);
        f.fra1.setVisible(true);
        EXPECT_EQ(clicks, 2);
    }
}

TEST_F(Framed, TheMenuShowsTheAnswerKeyAsTheGuideWritesItAndEscClosesTheList)
{
    // Both Ctrl+Return and Ctrl+Enter click 答合せ, but the menu has to show the Ctrl+Enter spelling.
    EXPECT_EQ(frame->menus().check->shortcut().toString(), QStringLiteral("Ctrl+Enter"));

    player::click(game->windows.main.cmdItiran);
    ASSERT_TRUE(game->windows.results);
    QWidget* list = screen->window(*game->windows.results);
    ASSERT_NE(list, nullptr);
    // The list window is activated and waited for, so that Escape arrives at an active window.
    list->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list->window()));
    QTest::keyClick(list, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(game->windows.results);
    // In the main window Esc is nobody's outside full screen: nothing closes.
    QTest::keyClick(frame, Qt::Key_Escape);
    EXPECT_FALSE(game->ended());
}

// By default Return in the answer box inserts a line break, which the box stores as "\r\n". Once
// the enterChecks switch is on, both the main Return key and the keypad Enter click 答合せ instead
// and leave the text unchanged, which gives 2 checks.
TEST_F(Framed, EnterInTheNumberAnswerChecksItOnlyWhenThePlayerChoseSo)
{
    MainWindow& f = game->windows.main;
    int checks = 0;
    f.cmdAns.Click = [&checks] { ++checks; };
    f.fra5.setVisible(true);
    player::click(f.txtKotae);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(f.txtKotae.text(), QStringLiteral("123\r\n"));

    frame->menus().enterChecks->trigger();
    ASSERT_TRUE(commands->enterChecks());
    f.txtKotae.setText(QStringLiteral("456"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The click on 答合せ took the focus, as a click with the mouse does.
    player::click(f.txtKotae);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(checks, 2);
    EXPECT_EQ(f.txtKotae.text(), QStringLiteral("456"));
    // Elsewhere Enter is what it always was.
    player::click(f.txtMei[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(checks, 2);
}

TEST_F(Framed, RememberedSettingsBringBackTheSettingsMenusOwnSwitches)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.ini"));
    {
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("remember"), true);
        file.setValue(QStringLiteral("adaptive"), true);
        file.setValue(QStringLiteral("enterChecks"), true);
        file.setValue(QStringLiteral("numbersInUse"), true);
        file.setValue(QStringLiteral("numberDigits"), 3);
    }
    AdaptiveTraining adaptive(*game);
    GeneratedNumbers numbers(*game);
    MenuBar& menus = frame->menus();
    bindTrainingActions(menus, adaptive, numbers);
    SettingsSwitch remembered(*game, std::make_unique<QSettings>(path, QSettings::IniFormat));
    remembered.bind(menus, *commands, adaptive, numbers);
    EXPECT_TRUE(adaptive.enabled());
    EXPECT_TRUE(menus.adaptive->isChecked());
    EXPECT_TRUE(commands->enterChecks());
    EXPECT_TRUE(menus.enterChecks->isChecked());
    EXPECT_TRUE(numbers.enabled());
    // numberNegatives was never written, so its value comes out as false next to the stored 3
    // digits.
    EXPECT_EQ(numbers.options(), (NumberOptions{3, false}));

    // Triggering the adaptive action turns it off. The INI file stores booleans as text, which is
    // why the saved values are compared as the strings "false" and "true".
    menus.adaptive->trigger();
    numbers.setOptions({5, true});
    remembered.save();
    QSettings kept(path, QSettings::IniFormat);
    EXPECT_EQ(kept.value(QStringLiteral("adaptive")).toString(), QStringLiteral("false"));
    EXPECT_EQ(kept.value(QStringLiteral("enterChecks")).toString(), QStringLiteral("true"));
    EXPECT_EQ(kept.value(QStringLiteral("numberDigits")).toInt(), 5);
    EXPECT_EQ(kept.value(QStringLiteral("numberNegatives")).toString(), QStringLiteral("true"));
}

// Turning adaptive training on puts a status line below the game. The frame grows taller while the
// client area keeps its size; turning it off removes the line and gives back the old frame height.
TEST_F(Framed, TheAdaptiveLevelShowsBelowTheGameWhileItIsOn)
{
    AdaptiveTraining adaptive(*game);
    GeneratedNumbers numbers(*game);
    bindTrainingActions(frame->menus(), adaptive, numbers);
    showAdaptiveLevel(*frame, adaptive);
    const QSize clientBefore = client().size();
    const int frameHeight = frame->height();
    EXPECT_EQ(frame->statusText(), QString());

    frame->menus().adaptive->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->statusText().startsWith(QStringLiteral("自動調整 9個・1.0秒")))
        << frame->statusText().toStdString();
    // The line sits below the client area, which keeps its size.
    EXPECT_EQ(client().size(), clientBefore);
    EXPECT_GT(frame->height(), frameHeight);
    EXPECT_TRUE(frame->rect().contains(QRect(client().mapTo(frame, QPoint(0, 0)), client().size())));

    frame->menus().adaptive->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->statusText(), QString());
    EXPECT_EQ(frame->height(), frameHeight);
    EXPECT_EQ(client().size(), clientBefore);
}

TEST_F(Framed, TheGuideExplainsEveryEntryOfTheSettingsAndRecordMenusAndNamesTheRealFolders)
{
    const QString guide = guideText(QStringLiteral("/home/星野/練習"), QStringLiteral("/tmp/log.sqlite3"));
    EXPECT_TRUE(guide.contains(QStringLiteral("ゲームを始めたフォルダ（/home/星野/練習）の「言葉のリスト.txt」")));
    EXPECT_TRUE(guide.contains(QStringLiteral("/tmp/log.sqlite3")));
    // Removes a single-character access key written as "(&X)", and any ellipsis, from a menu
    // entry's text. For example, "Name(&N)…" becomes "Name", which is the form the guide must
    // contain.
    static const QRegularExpression accessKey(QStringLiteral("\\(&.\\)|…"));
    for (QMenu* menu : {frame->menus().settingsMenu, frame->menus().recordMenu})
        for (QAction* action : menu->actions()) {
            // Separators have no text, so they are skipped.
            if (action->isSeparator()) continue;
            const QString name = action->text().remove(accessKey);
            EXPECT_TRUE(guide.contains(name)) << name.toStdString();
        }
    // The licences are named where they really are.
    const QString about = aboutText(licencesPath());
    EXPECT_TRUE(about.contains(licencesPath()));
    EXPECT_FALSE(about.contains(QStringLiteral("配布物の assets")));
}

// A held F2 has to reach the peek button as exactly one MouseDown and one MouseUp. The
// auto-repeated release/press pairs in between must add nothing, and the answer box must keep the
// keyboard throughout.
TEST_F(Framed, HeldPeekKeyIsOnePressAndOneReleaseAndTheAnswerKeepsTheKeyboard)
{
    MainWindow& f = game->windows.main;
    int downs = 0, ups = 0;
    f.cmdAppear.MouseDown = [&downs](int) { ++downs; };
    f.cmdAppear.MouseUp = [&ups](int) { ++ups; };
    f.fra5.setVisible(true);
    player::click(f.txtKotae);
    send(QEvent::KeyPress, false);
    EXPECT_EQ(downs, 1);
    for (int i = 0; i < 5; ++i) {
        send(QEvent::KeyRelease, true);
        send(QEvent::KeyPress, true);
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(game->windows.desktop.focus(), &f.txtKotae);

    // While the peek button is disabled, neither press nor release reaches it, so both counts stay
    // at 1.
    f.cmdAppear.setEnabled(false);
    send(QEvent::KeyPress, false);
    send(QEvent::KeyRelease, false);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(Framed, EverySizeShowsEveryPanelWholeInTheWindowAndInFullScreen)
{
    MainWindow& f = game->windows.main;
    // 8800 by 7000 are the main form's own model dimensions. Later tests check these numbers again
    // to show that zooming and full screen change only the widgets, not the model.
    ASSERT_EQ(f.width(), 8800);
    ASSERT_EQ(f.height(), 7000);
    // Every listed panel must lie wholly inside the client area. All of them except fra1 itself
    // and fra7 must also stay clear of fra1's rectangle, and the frame must hold the client area
    // below its menu bar.
    const auto expectWhole = [&](const char* where) {
        SCOPED_TRACE(where);
        const QRect area = client().rect();
        const QRect settings = screen->widget(f.fra1)->geometry();
        for (Frame* panel : {&f.fra1, &f.fra2, &f.fra4, &f.fra5, &f.fra6, &f.fra7}) {
            SCOPED_TRACE(panel->name().toStdString());
            const QRect r = screen->widget(*panel)->geometry();
            EXPECT_TRUE(area.contains(r));
            if (panel != &f.fra1 && panel != &f.fra7) {
                EXPECT_FALSE(r.intersects(settings));
            }
        }
        // The frame holds the whole client area, below the menu bar.
        EXPECT_TRUE(frame->rect().contains(QRect(client().mapTo(frame, QPoint(0, 0)), client().size())));
        EXPECT_LE(frame->menuBar()->geometry().bottom(), client().mapTo(frame, QPoint(0, 0)).y());
    };
    expectWhole("the window the game starts with");
    EXPECT_EQ(client().size(), client().clientSize());
    // The size buttons are clicked in the order large, small, medium (opt1 indexes 2, 0, 1), with
    // the check run after each one. The test then goes back to large before entering full screen
    // and leaves full screen at the end.
    for (int size : {2, 0, 1}) {
        player::click(f.opt1[size]);
        QCoreApplication::processEvents();
        expectWhole(size == 2 ? "large" : size == 0 ? "small" : "medium");
    }
    player::click(f.opt1[2]);
    frame->menus().fullScreen->trigger();
    QCoreApplication::processEvents();
    expectWhole("large in full screen");
    frame->menus().fullScreen->trigger();
}

TEST_F(Framed, ZoomScalesEveryControlInPlaceAndLeavesTheModelAlone)
{
    MainWindow& f = game->windows.main;
    const QRect whole = client().rect();
    std::vector<std::pair<QWidget*, QRect>> before;
    for (Control* c : f.controls())
        if (QWidget* w = screen->widget(*c); w && w != &client()) before.emplace_back(w, w->geometry());
    const double buttonFont = screen->widget(f.cmdStart)->font().pointSizeF();

    frame->setZoom(200);
    // At 200% every position must double to within 1 pixel. Widths and heights may be off by 2,
    // because both edges are rounded.
    EXPECT_NEAR(client().width(), 2 * whole.width(), 1);
    EXPECT_NEAR(client().height(), 2 * whole.height(), 1);
    for (const auto& [widget, place] : before) {
        const QRect now = widget->geometry();
        EXPECT_NEAR(now.left(), 2 * place.left(), 1);
        EXPECT_NEAR(now.top(), 2 * place.top(), 1);
        EXPECT_NEAR(now.width(), 2 * place.width(), 2);
        EXPECT_NEAR(now.height(), 2 * place.height(), 2);
    }
    EXPECT_DOUBLE_EQ(screen->widget(f.cmdStart)->font().pointSizeF(), 2 * buttonFont);
    EXPECT_EQ(f.width(), 8800);
    EXPECT_EQ(f.fra2.left(), 2035);

    // Going back to 100% must return every widget to exactly its old rectangle, so no rounding
    // made at 200% may carry over.
    frame->setZoom(100);
    for (const auto& [widget, place] : before)
        EXPECT_EQ(widget->geometry(), place);
}

TEST_F(Framed, OneZoomForEveryWindowTheMenusTheDialogsAndTheMarks)
{
    MainWindow& f = game->windows.main;
    // This handler passes each zoom change from the commands on to the screen as a factor, for
    // example 150 becomes 1.5. That is how the other windows, dialogs and radio marks follow the
    // main one.
    commands->onZoomChanged([this](int percent) { screen->setZoom(percent / 100.0); });
    player::click(f.cmdItiran);
    ASSERT_TRUE(game->windows.results);
    QWidget* list = screen->window(*game->windows.results);
    const QSize listSize = list->size();
    const double menuFont = frame->menuBar()->font().pointSizeF();
    auto* option = static_cast<QRadioButton*>(screen->widget(f.opt1[0]));
    const auto markWidth = [option] {
        return option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option);
    };
    const int mark = markWidth();
    const QSize clientSize = client().size();

    // A QDialog made now takes the application's font, so comparing its size before and after
    // shows what any newly opened dialog would get.
    const double dialogFont = QDialog().font().pointSizeF();
    // The largest step this small offscreen screen holds.
    const int percent = frame->largestZoom();
    ASSERT_GT(percent, 100);
    const double z = percent / 100.0;
    commands->setZoom(percent);
    EXPECT_NEAR(list->width(), z * listSize.width(), 2);
    EXPECT_NEAR(list->height(), z * listSize.height(), 2);
    EXPECT_DOUBLE_EQ(frame->menuBar()->font().pointSizeF(), z * menuFont);
    EXPECT_DOUBLE_EQ(QDialog().font().pointSizeF(), z * dialogFont) << "a dialog opened now";
    EXPECT_NEAR(markWidth(), z * mark, 1);
    // The taller menu bar makes the frame taller, not the client area smaller.
    EXPECT_NEAR(client().width(), z * clientSize.width(), 1);
    EXPECT_NEAR(client().height(), z * clientSize.height(), 1);
    EXPECT_EQ(f.width(), 8800);
    EXPECT_EQ(f.height(), 7000);

    // A window opened later opens at the zoom in force.
    game->windows.unloadResults();
    player::click(f.cmdItiran);
    EXPECT_NEAR(screen->window(*game->windows.results)->width(), z * listSize.width(), 2);

    commands->setZoom(100);
    EXPECT_EQ(screen->window(*game->windows.results)->size(), listSize);
    EXPECT_DOUBLE_EQ(frame->menuBar()->font().pointSizeF(), menuFont);
    EXPECT_EQ(markWidth(), mark);
}

TEST_F(Framed, ZoomGoesNoFurtherThanTheScreenHolds)
{
    const int largest = frame->largestZoom();
    ASSERT_LT(largest, 300) << "the test screen holds the largest zoom";
    // The frame is moved to the middle of the available screen, so that growing it would run past
    // the screen's edge.
    frame->move(frame->screen()->availableGeometry().center());
    // Asking for 300% must be held at the largest step the screen can show, and the grown window
    // must be moved back fully onto the screen.
    commands->setZoom(300);
    EXPECT_LE(frame->zoom(), largest);
    // The window grown from the middle of the screen moved back onto it.
    EXPECT_TRUE(frame->screen()->availableGeometry().contains(frame->frameGeometry()));
    // The next step up from the current zoom would be too large, which is why Zoom In is disabled.
    // Resetting to 100% enables it again.
    EXPECT_GT(preferences::zoomedIn(frame->zoom()), largest);
    EXPECT_FALSE(frame->menus().zoomIn->isEnabled());
    frame->menus().zoomReset->trigger();
    EXPECT_EQ(frame->zoom(), 100);
    EXPECT_TRUE(frame->menus().zoomIn->isEnabled());
}

TEST_F(Framed, FullScreenCentresTheLargestWindowThatFitsAndEscapeLeaves)
{
    MainWindow& f = game->windows.main;
    const QSize normal = client().size();
    frame->menus().fullScreen->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->inFullScreen());
    // In full screen the client area must sit centred in the central widget to within 1 pixel and
    // fit inside it, while filling it along one side.
    const QRect stage = frame->centralWidget()->rect();
    const QRect place = client().geometry();
    EXPECT_LE(std::abs(place.center().x() - stage.center().x()), 1);
    EXPECT_LE(std::abs(place.center().y() - stage.center().y()), 1);
    // One side of the screen is filled, the other holds the whole window.
    EXPECT_TRUE(stage.contains(place));
    EXPECT_TRUE(std::abs(place.width() - stage.width()) <= 1 || std::abs(place.height() - stage.height()) <= 1);
    EXPECT_EQ(f.width(), 8800);

    // Escape leaves full screen, unchecks the menu entry and restores the client area's earlier
    // size. The model width stays 8800.
    press(QKeySequence(Qt::Key_Escape));
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->inFullScreen());
    EXPECT_FALSE(frame->menus().fullScreen->isChecked());
    EXPECT_EQ(client().size(), normal);
    EXPECT_EQ(f.width(), 8800);
}

} // namespace
} // namespace hn::ui
