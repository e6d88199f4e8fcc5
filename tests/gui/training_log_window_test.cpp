// The log window as a player sees it: the friendly empty state, the figures
// once trials are kept, the colours the player chose, and a trial played in
// the real windows arriving in the log with its measured time on screen.

#include "forms/virtual_clock.h"
#include "model/common_services.h"
#include "model/wiring.h"
#include "platform/log_window/training_log_binding.h"
#include "platform/log_window/training_log_window.h"
#include "tests/gui/on_screen.h"
#include "training_log/sqlite_log_store.h"
#include "training_log/utc_time.h"

#include "forms/player.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace hn::ui {
namespace {

using namespace training;

QStringList visibleTexts(const QWidget& window)
{
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisibleTo(&window)) texts << label->text();
    return texts;
}

TEST(TrainingLogWindow, ShowsAFriendlyEmptyStateThenTheFiguresInTheChosenColours)
{
    QTemporaryDir dir;
    VirtualClock clock;
    CommonServices common;
    Game game(common.services(clock), wiring());
    TrainingLog log(game);
    auto opened = SqliteLogStore::open(dir.filePath(QStringLiteral("log.sqlite3")));
    log.attach(std::move(opened.store));

    TrainingLogWindow::Sources sources;
    sources.log = &log;
    sources.nowUtcMs = [] { return *parseIsoUtc(u"2026-03-02T12:00:00Z"); };
    sources.colours = [&] { return chosenColours(game.controls()); };
    sources.zone = QTimeZone(QByteArray("Asia/Tokyo"));
    TrainingLogWindow window(sources);
    window.refresh();
    EXPECT_TRUE(visibleTexts(window).join(u'|').contains(QStringLiteral("まだ記録がありません")));

    for (const char* at : {"2026-03-01T11:00:00Z", "2026-03-02T11:00:00Z", "2026-03-02T11:01:00Z"}) {
        LoggedTrial t;
        t.runId = QStringLiteral("r");
        t.trial = *parseIsoUtc(QString::fromLatin1(at));
        t.playedAtMs = t.trial;
        t.itemCount = t.correct = 6;
        t.success = true;
        t.displayMs = 1000;
        ASSERT_EQ(log.store()->save(t), LogProblem::None);
    }
    game.windows.main.setBackColor(rgb(255, 255, 192));
    window.refresh();
    const QString texts = visibleTexts(window).join(u'|');
    EXPECT_FALSE(texts.contains(QStringLiteral("まだ記録がありません")));
    EXPECT_TRUE(texts.contains(QStringLiteral("|2日|"))) << texts.toStdString(); // days trained and the streak
    EXPECT_TRUE(texts.contains(QStringLiteral("|2回"))) << texts.toStdString();  // trials today
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(255, 255, 192));

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible()) << "Esc closes the window";
}

class LoggedOnScreen : public OnScreen {
protected:
    template <class Done> void waitUntil(Done done, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
};

TEST_F(LoggedOnScreen, ATrialInTheRealWindowsIsLoggedWithItsTimeOnScreen)
{
    // The keep-a-log switch is remembered in the settings: the test's own, not the player's.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hoshinagi/training-log.sqlite3"));
    auto ui = std::make_unique<TrainingLogUi>(*game, *screen);
    ui->open(path);
    ui->setKeeping(true);
    MainWindow& f = game->windows.main;
    ASSERT_TRUE(f.hsclKosu.setValue(3));
    ASSERT_TRUE(f.hsclTime.setValue(300));
    click(f.cmdStart);
    waitUntil([&] { return f.fra5.visible(); }, 3000);
    ASSERT_TRUE(f.fra5.visible());
    waitUntil([] { return false; }, 100); // the frame without the digits is painted
    player::type(game->windows.desktop, f.lblSu[0].caption() + f.lblSu[1].caption() + f.lblSu[2].caption());
    click(f.cmdAns);

    std::vector<LoggedTrial> rows;
    ASSERT_EQ(ui->log().store()->readAll(rows), LogProblem::None);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].success);
    ASSERT_TRUE(rows[0].shownMs);
    // The digits stayed up about their 300 ms; frames and timers may add a little.
    EXPECT_GT(*rows[0].shownMs, 250);
    EXPECT_LT(*rows[0].shownMs, 1000);
}

} // namespace
} // namespace hn::ui

namespace hn::ui {
namespace {

TEST_F(LoggedOnScreen, TheLogWindowOpensWholeOnTheScreenAndAtTheSizeItWasLeft)
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    auto ui = std::make_unique<TrainingLogUi>(*game, *screen);
    ui->open(dir.filePath(QStringLiteral("log.sqlite3")));
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LT(room.height(), TrainingLogWindow::kPreferredSize.height()) << "a screen smaller than the window";
    ui->openWindow();
    TrainingLogWindow* window = ui->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(room.contains(window->frameGeometry())) << "the whole window, frame and all";
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(window->rect().contains(QRect(button->mapTo(window, QPoint()), button->size())));
    }

    // Remembered settings hand back the size the player left it at.
    const QSize left(520, 400);
    window->resize(left);
    EXPECT_EQ(ui->windowSize(), left);
    auto again = std::make_unique<TrainingLogUi>(*game, *screen);
    again->setWindowSize(left);
    again->openWindow();
    EXPECT_EQ(again->window()->size(), left);
}

} // namespace
} // namespace hn::ui
