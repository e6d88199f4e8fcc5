// The log window as a player sees it: the friendly empty state, the figures
// once trials are kept, the colours the player chose, and a trial played in
// the real windows arriving in the log with its measured time on screen.

#include "forms/virtual_clock.h"
#include "model/common_services.h"
#include "model/wiring.h"
#include "platform/log_window/log_charts.h"
#include "platform/log_window/training_log_binding.h"
#include "platform/log_window/training_log_window.h"
#include "tests/gui/on_screen.h"
#include "training_log/sqlite_log_store.h"
#include "training_log/utc_time.h"

#include "forms/player.h"
#include "platform/frame/game_window.h"
#include "platform/menus/game_commands.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <thread>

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

// What the window shows: the pixels it last painted, as the screen has them.
QImage painted(const QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QString textAt(const QTableWidget& table, int row, int column)
{
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text() : QStringLiteral("(no cell)");
}

template <class Part> Part* partOf(const QWidget& window)
{
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* part = dynamic_cast<Part*>(child)) return part;
    return nullptr;
}

// A scoring changes the open window in place: a row put in at the top of the
// recent trials or changed for a trial scored again, the chart painted again
// from its changed day on, the calendar's squares whose colour or frame
// changed. After each, the window shows what a window opened afresh on the
// same log shows, in its texts and tables and on the screen.
TEST(TrainingLogWindow, AfterScoringsShowsWhatAFreshWindowShows)
{
    struct SetClock : WallClock {
        int64_t now = 0;
        int64_t nowUtcMs() const override { return now; }
    } wall;
    const int64_t start = *parseIsoUtc(u"2026-03-10T10:00:00Z");
    wall.now = start;
    VirtualClock clock;
    CommonServices common;
    Services services = common.services(clock);
    services.wallClock = &wall;
    Game game(services, wiring());
    TrainingLog log(game);
    QTemporaryDir dir;
    log.attach(SqliteLogStore::open(dir.filePath(QStringLiteral("log.sqlite3"))).store);
    // Ten days of number trials, six a day, the last day today: more than
    // the recent trials' table lists.
    for (int day = 0; day < 10; ++day)
        for (int i = 0; i < 6; ++i) {
            LoggedTrial t;
            t.runId = QStringLiteral("earlier");
            t.trial = day * 6 + i + 1;
            t.playedAtMs = start - (9 - day) * 86'400'000LL + i * 60'000;
            t.itemCount = 4 + (day + i) % 4;
            t.correct = t.itemCount - i % 2;
            t.success = t.correct == t.itemCount;
            t.displayMs = 1000;
            ASSERT_EQ(log.store()->save(t), LogProblem::None);
        }
    wall.now = start + 10 * 60'000;

    int goal = 0;
    TrainingLogWindow::Sources sources;
    sources.log = &log;
    sources.nowUtcMs = [&] { return wall.now; };
    sources.zone = QTimeZone(QByteArray("Asia/Tokyo"));
    sources.dailyGoal = [&] { return goal; };
    const auto settle = [] {
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
    };
    TrainingLogWindow window(sources);
    window.refresh();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();

    const auto sameAsAfresh = [&](const char* after) {
        SCOPED_TRACE(after);
        // What the scorings painted, in parts, is what painting it whole paints.
        EXPECT_TRUE(painted(window) == window.grab().toImage().convertToFormat(QImage::Format_RGB32));

        TrainingLogWindow fresh(sources);
        fresh.resize(window.size());
        fresh.refresh();
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        settle();
        EXPECT_EQ(visibleTexts(window), visibleTexts(fresh));
        const auto tables = window.findChildren<QTableWidget*>();
        const auto freshTables = fresh.findChildren<QTableWidget*>();
        ASSERT_EQ(tables.size(), freshTables.size());
        for (qsizetype i = 0; i < tables.size(); ++i) {
            ASSERT_EQ(tables[i]->rowCount(), freshTables[i]->rowCount());
            for (int row = 0; row < tables[i]->rowCount(); ++row)
                for (int column = 0; column < tables[i]->columnCount(); ++column)
                    EXPECT_EQ(textAt(*tables[i], row, column), textAt(*freshTables[i], row, column))
                        << "table " << i << ", row " << row << ", column " << column;
        }
        const auto drawn = [](QWidget* part) { return part->grab().toImage(); };
        EXPECT_TRUE(drawn(partOf<ProgressChart>(window)) == drawn(partOf<ProgressChart>(fresh)));
        EXPECT_TRUE(drawn(partOf<CalendarHeatmap>(window)) == drawn(partOf<CalendarHeatmap>(fresh)));
    };
    const auto score = [&](int64_t number, TrialKind kind, int items, int correct) {
        wall.now += 60'000;
        ScoredTrial scored;
        scored.trial = number;
        scored.kind = kind;
        scored.itemCount = items;
        scored.displayMs = 1000;
        scored.correct = correct;
        scored.success = correct == items;
        scored.record = QStringLiteral("record");
        for (const auto& listener : game.events.trialScored)
            listener(scored);
        window.redraw();
        settle();
    };
    score(1, TrialKind::Number, 9, 9);
    sameAsAfresh("today's best span rises");
    score(2, TrialKind::Picture, 5, 3);
    sameAsAfresh("a trial of another mode, the busiest day busier");
    score(1, TrialKind::Number, 9, 8);
    sameAsAfresh("the first trial scored again");
    goal = 3;
    window.redraw();
    settle();
    sameAsAfresh("a daily goal");
    score(3, TrialKind::Number, 4, 4);
    sameAsAfresh("one more trial with the goal met");
    // A row the player selected moves down with its trial.
    QTableWidget* recent = window.findChildren<QTableWidget*>().back();
    recent->selectRow(2);
    const QString selected = recent->item(2, 0)->text();
    score(4, TrialKind::Number, 5, 5);
    sameAsAfresh("a trial with a row selected");
    ASSERT_EQ(recent->selectedItems().size(), recent->columnCount());
    EXPECT_EQ(recent->selectedItems().front()->row(), 3);
    EXPECT_EQ(recent->selectedItems().front()->text(), selected);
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

// The switch file as the player or another tool may have written it: the
// usual spellings of off turn the log off, and a file that cannot be read, or
// a value that is neither, keeps nothing.
TEST(KeepLogSwitch, TheUsualSpellingsOfOffAndAnUnreadableFileKeepNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("training-log.conf"));
    struct Case {
        const char* text;
        bool keep;
        bool readable;
    };
    const Case cases[] = {
        {"keep=false\n", false, true}, {"keep=off\n", false, true},
        {"keep=OFF\n", false, true},   {"keep=No\n", false, true},
        {"keep=0\n", false, true},     {"keep = Off \n", false, true},
        {"keep=true\n", true, true},   {"keep=on\n", true, true},
        {"keep=Yes\n", true, true},    {"keep=1\n", true, true},
        {"other=1\n", true, true},     {"keep=maybe\n", false, false},
        {"keep=\n", false, false},     {"[General]\nkeep=off\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.text);
        f.close();
        QSettings file(path, QSettings::IniFormat);
        const KeepSwitch read = readKeepSwitch(file);
        EXPECT_EQ(read.keep, c.keep);
        EXPECT_EQ(read.readable, c.readable);
    }
    {
        QFile::remove(path);
        QSettings file(path, QSettings::IniFormat);
        EXPECT_TRUE(readKeepSwitch(file).keep) << "no file: the log is on";
    }
    // "keep=false" in a file that cannot be read: nothing is kept.
    if (geteuid() != 0) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep=false\n");
        f.close();
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QSettings file(path, QSettings::IniFormat);
        const KeepSwitch read = readKeepSwitch(file);
        EXPECT_FALSE(read.keep);
        EXPECT_FALSE(read.readable);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Root reads any file: a folder in its place cannot be read by anyone.
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path));
    QSettings file(path, QSettings::IniFormat);
    const KeepSwitch read = readKeepSwitch(file);
    EXPECT_FALSE(read.keep);
    EXPECT_FALSE(read.readable);
}

// The main window in its frame with the training log, as the program has them.
class FramedLog : public OnScreen {
protected:
    FramedLog()
        : OnScreen([this](Form& form, FormWindow& window) {
              if (&form != &game->windows.main) return;
              auto* made = new GameWindow(window);
              new GameCommands(*game, *made);
          })
    {
        QStandardPaths::setTestModeEnabled(true);
        frame = static_cast<GameWindow*>(screen->window(game->windows.main)->window());
        frame->show();
        QCoreApplication::processEvents();
    }
    ~FramedLog() override { ui.reset(); }

    template <class Done> void waitUntil(Done done, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    std::unique_ptr<TrainingLogUi> makeUi(const QString& logPath)
    {
        auto made = std::make_unique<TrainingLogUi>(*game, *screen);
        made->showNotesIn(frame->menuBar());
        made->open(logPath);
        return made;
    }
    void scoreTrial(int64_t number)
    {
        ScoredTrial scored;
        scored.trial = number;
        scored.kind = TrialKind::Number;
        scored.itemCount = 5;
        scored.displayMs = 1000;
        scored.correct = 4;
        scored.record = QStringLiteral("record");
        for (const auto& listener : game->events.trialScored)
            listener(scored);
    }

    GameWindow* frame = nullptr;
    std::unique_ptr<TrainingLogUi> ui;
};

// The first log problem of the run shows a note in the menu bar's corner,
// beside the game's window, which stays where and as large as it was; its
// link opens 練習記録, which says what happened. (Before, a problem showed
// only inside 練習記録, which a player may never open.)
TEST_F(FramedLog, TheFirstLogProblemShowsANoteInTheMenuBarsCorner)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.sqlite3"));
    {
        // Another program's database at the log's place: not ours, left alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (body TEXT)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    const QRect client = frame->client().geometry();
    const QPoint clientOnScreen = frame->client().mapToGlobal(QPoint(0, 0));
    ui = makeUi(path);
    waitUntil([&] { return ui->note() != nullptr; }, 3000);
    ASSERT_NE(ui->note(), nullptr);
    EXPECT_EQ(ui->log().problem(), training::LogProblem::Foreign);
    QLabel* note = ui->note();
    EXPECT_EQ(frame->menuBar()->cornerWidget(Qt::TopRightCorner), note);
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("練習記録に問題があります")));
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->client().geometry(), client);
    EXPECT_EQ(frame->client().mapToGlobal(QPoint(0, 0)), clientOnScreen);
    EXPECT_LE(note->mapTo(frame, QPoint(0, note->height())).y(), frame->client().mapTo(frame, QPoint(0, 0)).y());

    emit note->linkActivated(QStringLiteral("log"));
    ASSERT_NE(ui->window(), nullptr);
    EXPECT_TRUE(ui->window()->isVisible());
    EXPECT_TRUE(visibleTexts(*ui->window()).join(u'|').contains(QStringLiteral("手を付けていません")));
    EXPECT_FALSE(note->isVisible()) << "the note has done its work";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ui->note(), nullptr);
    ui->log().reportProblem(training::LogProblem::ReadOnly);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui->note(), nullptr) << "only the run's first problem";
}

// A switch file that cannot be read keeps nothing, and the player hears of it.
TEST_F(FramedLog, AnUnreadableSwitchKeepsNothingAndSaysSo)
{
    const QString switchPath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                               QStringLiteral("/hoshinagi/training-log.conf");
    QFile::remove(switchPath);
    ASSERT_TRUE(QDir().mkpath(switchPath));
    QTemporaryDir dir;
    ui = makeUi(dir.filePath(QStringLiteral("log.sqlite3")));
    QDir(switchPath).removeRecursively();
    EXPECT_FALSE(ui->keeping());
    EXPECT_TRUE(ui->log().message().contains(QStringLiteral("念のため記録を残していません")));
    waitUntil([&] { return ui->note() != nullptr; }, 1000);
    EXPECT_NE(ui->note(), nullptr);
    scoreTrial(1);
    EXPECT_TRUE(ui->log().unsaved().empty());
    std::vector<training::LoggedTrial> rows;
    ASSERT_EQ(ui->log().store()->readAll(rows), training::LogProblem::None);
    EXPECT_TRUE(rows.empty());
}

// While another program holds the file, the window lists the trials that
// wait as not yet saved and counts only those saved. At the end the program
// waits; after a second it says so in a small window where the player may
// stop waiting, and then it says which trials could not be kept.
TEST_F(FramedLog, TrialsThatWaitAreShownAsNotYetSavedAndTheEndSaysWhatWasLost)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.sqlite3"));
    ui = makeUi(path);
    ui->setKeeping(true);
    scoreTrial(1);
    waitUntil([&] { return ui->log().unsaved().empty() && ui->log().summaries().read(); }, 3000);
    std::atomic<bool> holding{false}, release{false};
    std::thread other([&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        db.close();
    });
    while (!holding)
        std::this_thread::yield();
    scoreTrial(2);
    scoreTrial(3);
    waitUntil([&] { return ui->log().waiting() == training::LogProblem::Locked; }, 5000);
    ASSERT_EQ(ui->log().waiting(), training::LogProblem::Locked);
    ASSERT_NE(ui->note(), nullptr) << "a pause is a problem the player hears of";
    ui->openWindow();
    const QString texts = visibleTexts(*ui->window()).join(u'|');
    EXPECT_TRUE(texts.contains(QStringLiteral("2回分の試行をまだ保存していません"))) << texts.toStdString();
    auto* recent = ui->window()->findChildren<QTableWidget*>().back();
    ASSERT_EQ(recent->rowCount(), 3);
    EXPECT_TRUE(recent->item(0, 0)->text().endsWith(QStringLiteral("（未保存）")));
    EXPECT_TRUE(recent->item(1, 0)->text().endsWith(QStringLiteral("（未保存）")));
    EXPECT_FALSE(recent->item(2, 0)->text().endsWith(QStringLiteral("（未保存）")));
    EXPECT_TRUE(texts.contains(QStringLiteral("|1回"))) << "trials today: only the one saved";

    // The end: the program waits, says so after a second, and the player stops waiting.
    QString told;
    bool boxSeen = false;
    QTimer::singleShot(TrainingLogUi::kTellAfterMs + 400, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QDialog*>(w);
            if (!box || !box->isVisible() || qobject_cast<QMessageBox*>(w)) continue;
            boxSeen = true;
            whileDialogOpen<QMessageBox>([&](QMessageBox& message) {
                told = message.text();
                message.accept();
            });
            for (QPushButton* button : box->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("待たずに終える")) button->click();
        }
    });
    QElapsedTimer clock;
    clock.start();
    ui->finish();
    const qint64 waited = clock.elapsed();
    release = true;
    other.join();
    EXPECT_TRUE(boxSeen);
    EXPECT_GE(waited, TrainingLogUi::kTellAfterMs);
    EXPECT_TRUE(told.contains(QStringLiteral("次の2回分を練習記録に残せませんでした"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("ほかのプログラムに使われて"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("待たずに"))) << told.toStdString();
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
