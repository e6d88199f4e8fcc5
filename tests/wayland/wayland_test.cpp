// The game on a Wayland compositor (weston's headless backend, which
// tests/wayland/run.sh starts): its windows as the program dresses them, each
// of which must come on screen, that is, be configured and exposed by the
// compositor. The game starts, a menu opens, a trial plays, full screen
// enters and leaves, the score list and a modal box open, and Qt's Wayland
// platform says nothing about any of it: a window placed or activated in a
// way Wayland does not allow would say so.

#include "game/results_window.h"
#include "platform/controls/units.h"
#include "platform/frame/game_window.h"
#include "platform/menus/game_commands.h"
#include "tests/gui/on_screen.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QtTest/QTest>

#include <mutex>

namespace hn::ui {
namespace {

// What Qt said while the tests ran, beyond debug and info.
std::mutex saidLock;
QStringList said;

void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    const QString line =
        QStringLiteral("%1: %2").arg(QString::fromUtf8(context.category ? context.category : ""), message);
    std::fprintf(stderr, "%s\n", qPrintable(line));
    std::lock_guard lock(saidLock);
    said.append(line);
}

// Runs the event loop until `done` holds, for at most three seconds: the
// compositor answers each request in its own time.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return done();
}

bool onScreen(QWidget* w)
{
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// The game in its frame, its other windows dressed as app/main.cpp dresses them.
class OnWayland : public OnScreen {
protected:
    OnWayland()
        : OnScreen([this](Form& form, FormWindow& window) {
              if (&form == &game->windows.main) {
                  auto* frame = new GameWindow(window);
                  new GameCommands(*game, *frame);
                  return;
              }
              window.setWindowIcon(QIcon(QPixmap(QStringLiteral(":/icons/results-32.png"), "PNG")));
              if (auto* results = dynamic_cast<ResultsWindow*>(&form))
                  window.placeClientAt(QPointF(results->screenLeft, results->screenTop));
          })
    {
        frame = static_cast<GameWindow*>(screen->window(game->windows.main)->window());
    }
    void SetUp() override
    {
        ASSERT_TRUE(waitFor([&] { return onScreen(frame); })) << "the main window never came on screen";
    }
    void TearDown() override
    {
        std::lock_guard lock(saidLock);
        EXPECT_TRUE(said.isEmpty()) << "Qt said:\n" << said.join(u'\n').toStdString();
        said.clear();
    }

    GameWindow* frame = nullptr;
};

TEST_F(OnWayland, TheGameStartsInItsFrameOnTheCompositor)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    EXPECT_EQ(frame->windowTitle(), game->windows.main.caption());
    EXPECT_TRUE(frame->client().isVisible());
    EXPECT_EQ(frame->centralWidget()->size(), frame->client().clientSize());
}

TEST_F(OnWayland, AMenuOpensAsAPopupOfTheFrameAndCloses)
{
    QMenu* menu = frame->menus().gameMenu;
    frame->menuBar()->setActiveAction(menu->menuAction());
    ASSERT_TRUE(waitFor([&] { return onScreen(menu); })) << "the menu never came on screen";
    EXPECT_EQ(menu->windowHandle()->transientParent(), frame->windowHandle());
    EXPECT_FALSE(menu->actions().isEmpty());
    menu->hide();
    EXPECT_TRUE(waitFor([&] { return !menu->isVisible(); }));
}

TEST_F(OnWayland, ATrialPlaysWithTheRealTimers)
{
    MainWindow& f = game->windows.main;
    f.hsclKosu.setValue(3);
    f.hsclTime.setValue(100);
    for (int digit : {4, 1, 7})
        random.queue((digit - 1) / 9.0 + 0.01);
    click(f.cmdStart);
    EXPECT_TRUE(f.lblSu[0].visible());
    ASSERT_TRUE(waitFor([&] { return f.fra5.visible(); })) << "the presentation never ended";
    // The compositor gives the keyboard to no window here, so the keys go to
    // the answer box itself.
    QWidget* box = screen->widget(f.txtKotae);
    ASSERT_NE(box, nullptr);
    for (QChar c : QStringLiteral("417")) {
        QKeyEvent press(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
    EXPECT_EQ(f.txtKotae.text(), QStringLiteral("417"));
    click(f.cmdAns);
    EXPECT_EQ(f.lblKekka.caption(), QStringLiteral("0.1秒  3個中 3個正解\u3000おめでとう！"));
}

TEST_F(OnWayland, FullScreenTakesTheWholeOutputAndLeavesItForTheWindowAsItWas)
{
    const QSize normal = frame->size();
    const QRect output = frame->screen()->geometry();
    frame->menus().fullScreen->trigger();
    ASSERT_TRUE(waitFor([&] {
        return (frame->windowHandle()->windowStates() & Qt::WindowFullScreen) && frame->size() == output.size();
    })) << "full screen was never granted: "
        << frame->width() << "x" << frame->height();
    EXPECT_TRUE(frame->inFullScreen());
    const QRect stage = frame->centralWidget()->rect();
    const QRect place = frame->client().geometry();
    EXPECT_EQ(stage.size(), output.size());
    EXPECT_LE(std::abs(place.center().x() - stage.center().x()), 1);
    EXPECT_LE(std::abs(place.center().y() - stage.center().y()), 1);

    frame->menus().fullScreen->trigger();
    ASSERT_TRUE(waitFor([&] {
        return !(frame->windowHandle()->windowStates() & Qt::WindowFullScreen) && frame->size() == normal;
    })) << "the window did not come back: "
        << frame->width() << "x" << frame->height();
    // The compositor's answer to leaving comes in its own time; the window
    // stays as it asked to be.
    QTest::qWait(300);
    EXPECT_FALSE(frame->windowHandle()->windowStates() & Qt::WindowFullScreen);
    EXPECT_EQ(frame->size(), normal);
    EXPECT_FALSE(frame->inFullScreen());
    EXPECT_EQ(frame->client().size(), frame->client().clientSize());
}

TEST_F(OnWayland, TheScoreListAndAModalBoxComeOnScreen)
{
    // The score list is a window of its own, which the program places by
    // position where the window system lets it.
    frame->menus().list->trigger();
    ASSERT_NE(game->windows.results, nullptr);
    FormWindow* results = screen->window(*game->windows.results);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(waitFor([&] { return onScreen(results); })) << "the score list never came on screen";
    EXPECT_EQ(results->size(), results->clientSize());

    // このソフトについて: a modal box, with its own event loop, that comes
    // on screen and is closed from inside that loop.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) shown = waitFor([&] { return onScreen(box); });
        if (box) box->accept();
    });
    frame->menus().about->trigger();
    EXPECT_TRUE(shown) << "the box never came on screen";
}

} // namespace
} // namespace hn::ui

int main(int argc, char** argv)
{
    qInstallMessageHandler(hn::ui::recordMessage);
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != QStringLiteral("wayland")) {
        std::fprintf(stderr, "runs on Wayland only (QT_QPA_PLATFORM=wayland), not on %s\n",
                     qPrintable(QGuiApplication::platformName()));
        return 1;
    }
    hn::ui::installFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
