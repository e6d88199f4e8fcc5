#include "platform/log_window/training_log_binding.h"

#include "game/game.h"
#include "platform/frame/screen.h"
#include "platform/log_window/training_log_window.h"
#include "platform/menus/menu_bar.h"
#include "training_log/background_log_store.h"
#include "training_log/sqlite_log_store.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QInputDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace hn::ui {

namespace {

const QString kKeepKey = QStringLiteral("keep");

// The keep-a-log switch has a file of its own (~/.config/hoshinagi/training-log.conf):
// the remembered settings clear theirs when the player turns them off, and
// the choice to keep no log must outlive that.
std::unique_ptr<QSettings> switchFile()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("hoshinagi"),
                                       QStringLiteral("training-log"));
}

} // namespace

QString defaultLogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/hoshinagi/training-log.sqlite3");
}

TrainingLogUi::TrainingLogUi(Game& game, Screen& screen)
    : game_(game), screen_(screen), log_(game), meter_(game.controls())
{
    log_.setKeeping(switchFile()->value(kKeepKey, true).toBool());
    log_.measuredShownMs = [this] { return meter_.shownMs(); };
    log_.changed = [this] { refreshSoon(); };
    game.events.startPressed.push_back([this] { meter_.trialStarted(); });
    steady_.start();
    qApp->installEventFilter(this);
}

void TrainingLogUi::open(const QString& path)
{
    auto opened = training::SqliteLogStore::open(path);
    std::unique_ptr<training::BackgroundLogStore> store;
    if (opened.store) {
        // Told on the writing thread; the log and the window hear it on this one.
        store = std::make_unique<training::BackgroundLogStore>(
            std::move(opened.store), path, [this](training::LogProblem problem) {
                if (problem == training::LogProblem::None) return;
                QMetaObject::invokeMethod(
                    this, [this, problem] { log_.reportProblem(problem); }, Qt::QueuedConnection);
            });
        // A long log takes tens of milliseconds to read: it is read on the
        // writing thread from the start, so that the window has it at hand.
        training::BackgroundLogStore* background = store.get();
        log_.readInBackground = [this, background](const QString& exceptRun, int recentCount) {
            background->readSnapshotInBackground(exceptRun, recentCount,
                                                 [this](training::LogProblem problem, training::LogSnapshot snapshot) {
                                                     QMetaObject::invokeMethod(
                                                         this,
                                                         [this, problem, snapshot = std::move(snapshot)]() mutable {
                                                             log_.snapshotRead(problem, std::move(snapshot));
                                                             refreshSoon();
                                                         },
                                                         Qt::QueuedConnection);
                                                 });
        };
    }
    log_.attach(std::move(store), opened.problem, opened.movedAside);
    log_.catchUp();
}

TrainingLogUi::~TrainingLogUi()
{
    qApp->removeEventFilter(this);
    delete window_.data();
}

bool TrainingLogUi::eventFilter(QObject* watched, QEvent* event)
{
    // Every widget of the main window paints into the same frame; the first
    // paint of a frame is as near as the program sees to the frame itself.
    // The game's client area sits inside a frame with the menu bar (and, in
    // full screen, a stage), so its widgets are told by their ancestry, not
    // by the window they are in.
    if (event->type() == QEvent::Paint && meter_.measuring() && watched->isWidgetType()) {
        const FormWindow* main = screen_.window(game_.windows.main);
        if (main && main->isAncestorOf(static_cast<QWidget*>(watched)))
            meter_.framePainted(static_cast<double>(steady_.nsecsElapsed()) / 1e6);
    }
    return false;
}

void TrainingLogUi::openWindow()
{
    if (!window_) {
        TrainingLogWindow::Sources sources;
        sources.log = &log_;
        sources.nowUtcMs = [this] { return game_.services.wallClock->nowUtcMs(); };
        sources.colours = [this] { return training::chosenColours(game_.controls()); };
        sources.dailyGoal = [this] { return dailyGoal_; };
        window_ = new TrainingLogWindow(std::move(sources));
    }
    window_->refresh();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TrainingLogUi::exportLog()
{
    openWindow();
    window_->exportLog();
}

void TrainingLogUi::setKeeping(bool keep)
{
    log_.setKeeping(keep);
    switchFile()->setValue(kKeepKey, keep);
    refreshSoon();
}

void TrainingLogUi::setDailyGoal(int trials)
{
    dailyGoal_ = std::clamp(trials, 0, kMostTrialsADay);
    refreshSoon();
}

void TrainingLogUi::refreshSoon()
{
    // Several trials may arrive in one turn of the loop; the window redraws once.
    if (refreshQueued_ || !window_ || !window_->isVisible()) return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        if (window_ && window_->isVisible()) window_->redraw();
    });
}

void bindTrainingLog(MenuBar& menus, TrainingLogUi& ui)
{
    MenuBar::connect(*menus.trainingLog, [&ui](bool) { ui.openWindow(); });
    MenuBar::connect(*menus.exportLog, [&ui](bool) { ui.exportLog(); });
    menus.keepLog->setChecked(ui.keeping());
    MenuBar::connect(*menus.keepLog, [&ui](bool on) { ui.setKeeping(on); });
    MenuBar::connect(*menus.dailyGoal, [&ui](bool) {
        bool ok = false;
        const int goal = QInputDialog::getInt(QApplication::activeWindow(), QStringLiteral("1日の目標"),
                                              QStringLiteral("1日に何回練習しますか（0で目標なし）："), ui.dailyGoal(),
                                              0, TrainingLogUi::kMostTrialsADay, 1, &ok);
        if (ok) ui.setDailyGoal(goal);
    });
}

} // namespace hn::ui
