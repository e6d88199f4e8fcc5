/*
 * Ties the training log to the game and to Qt. The constructor reads the keep-a-log switch, hooks
 * the log's change callback and the game's start event, and watches every paint event so that the
 * shown-time meter gets frame times from the main window's widgets. open() hands the file to a
 * BackgroundLogStore. Results from its writing thread reach log_ only through calls queued to this
 * object's thread. The log window is built on first use, and refreshSoon() folds many changes into
 * one queued redraw. finish() drives the log's final wait with a small dialog, then lists the
 * trials it could not write.
 */
#include "platform/log_window/training_log_binding.h"

#include "game/game.h"
#include "platform/frame/screen.h"
#include "platform/log_window/training_log_window.h"
#include "platform/menus/menu_bar.h"
#include "training_log/background_log_store.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QInputDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace hn::ui {

namespace {

// The one key of the switch file, read by readKeepSwitch and written by setKeeping.
const QString kKeepKey = QStringLiteral("keep");

// The keep-a-log switch has a file of its own (~/.config/hoshinagi/training-log.conf):
// the remembered settings clear theirs when the player turns them off, and
// the choice to keep no log must outlive that.
std::unique_ptr<QSettings> switchFile()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("hoshinagi"),
                                       QStringLiteral("training-log"));
}

// Names the file, so that the player can find which one could not be read.
QString unreadableSwitch(const QSettings& file)
{
    return QStringLiteral("記録を残すかどうかの設定（%1）が読めないので、念のため記録を残していません。"
                          "残すときは 設定 → 記録を残す に印を付けてください。")
        .arg(file.fileName());
}

} // namespace

QString defaultLogPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/hoshinagi/training-log.sqlite3");
}

KeepSwitch readKeepSwitch(QSettings& file)
{
    // A file Qt could not read keeps nothing and is marked unreadable, so the constructor passes
    // the reason on to the log.
    if (file.status() != QSettings::NoError) return {false, false};
    const QVariant value = file.value(kKeepKey);
    // No value yet, as on a first run, means keep a log, and counts as readable.
    if (!value.isValid()) return {true, true};
    // Trimmed and lowered, so " Yes " and "OFF" match too.
    const QString text = value.toString().trimmed().toLower();
    for (const char* off : {"false", "off", "no", "0"})
        if (text == QLatin1String(off)) return {false, true};
    for (const char* on : {"true", "on", "yes", "1"})
        if (text == QLatin1String(on)) return {true, true};
    // Any other text, say "maybe", is treated like an unreadable file.
    return {false, false};
}

TrainingLogUi::TrainingLogUi(Game& game, Screen& screen)
    : game_(game), screen_(screen), log_(game), meter_(game.controls())
{
    const auto file = switchFile();
    const KeepSwitch keep = readKeepSwitch(*file);
    // Only an unreadable switch gives the log a reason for keeping nothing.
    log_.setKeeping(keep.keep, keep.readable ? QString() : unreadableSwitch(*file));
    log_.measuredShownMs = [this] { return meter_.shownMs(); };
    // Every change in the log schedules one window redraw and may put up the run's single corner
    // note.
    log_.changed = [this] {
        refreshSoon();
        noteIfTroubled();
    };
    // The meter starts timing when the player presses start; its frame times then come in through
    // eventFilter.
    game.events.startPressed.push_back([this] { meter_.trialStarted(); });
    // A monotonic clock, so frame times in milliseconds do not jump when the wall clock is set.
    steady_.start();
    // An application-wide filter sees paints of every widget; the destructor removes it first.
    qApp->installEventFilter(this);
}

void TrainingLogUi::open(const QString& path)
{
    // The writing thread opens and checks the file; its news reaches the log
    // on this thread.
    auto store = std::make_unique<training::BackgroundLogStore>(path, [this] {
        // This callback runs on the writing thread. The queued call runs log_.update() on this
        // object's thread, and Qt drops the call if this object is already gone.
        QMetaObject::invokeMethod(
            this, [this] { log_.update(); }, Qt::QueuedConnection);
    });
    // A long log takes tens of milliseconds to read: it is read on the
    // writing thread from the start, so that the window has it at hand.
    training::BackgroundLogStore* background = store.get();
    log_.readInBackground = [this, background](const QString& exceptRun, int recentCount) {
        background->readSnapshotInBackground(exceptRun, recentCount,
                                             [this](training::LogProblem problem, training::LogSnapshot snapshot) {
                                                 // Worked into the figures of the days the window
                                                 // counts in, here on the writing thread.
                                                 if (problem == training::LogProblem::None)
                                                     training::TrialTally::fold(snapshot, QTimeZone::systemTimeZone());
                                                 QMetaObject::invokeMethod(
                                                     this,
                                                     [this, problem, snapshot = std::move(snapshot)]() mutable {
                                                         log_.snapshotRead(problem, std::move(snapshot));
                                                         refreshSoon();
                                                     },
                                                     Qt::QueuedConnection);
                                             });
    };
    log_.attach(std::move(store));
    log_.catchUp();
}

TrainingLogUi::~TrainingLogUi()
{
    qApp->removeEventFilter(this);
    // window_ has no parent here, so nothing else deletes it; deleting a null QPointer's data does
    // nothing.
    delete window_.data();
    delete note_.data();
}

bool TrainingLogUi::eventFilter(QObject* watched, QEvent* event)
{
    // Every widget of the main window paints into the same frame; the first
    // paint of a frame is as near as the program sees to the frame itself.
    // The game's client area sits inside a frame with the menu bar (and, in
    // full screen, a stage), so its widgets are told by their ancestry, not
    // by the window they are in.
    if (event->type() == QEvent::Paint && meter_.measuring() && watched->isWidgetType()) {
        // Null while the main form has no window, and then no frame is counted.
        const FormWindow* main = screen_.window(game_.windows.main);
        if (main && main->isAncestorOf(static_cast<QWidget*>(watched)))
            meter_.framePainted(static_cast<double>(steady_.nsecsElapsed()) / 1e6);
    }
    // Always false: the paint still reaches its widget.
    return false;
}

void TrainingLogUi::openWindow()
{
    // Only the first call builds the window; later calls reuse it where the player left it.
    if (!window_) {
        TrainingLogWindow::Sources sources;
        sources.log = &log_;
        sources.nowUtcMs = [this] { return game_.services.wallClock->nowUtcMs(); };
        sources.colours = [this] { return training::chosenColours(game_.controls()); };
        sources.dailyGoal = [this] { return dailyGoal_; };
        window_ = new TrainingLogWindow(std::move(sources));
        const FormWindow* main = screen_.window(game_.windows.main);
        // An invalid remembered size falls back to the preferred one, placed on the screen of the
        // main window.
        placeOnScreen(*window_, windowSize_.isValid() ? windowSize_ : TrainingLogWindow::kPreferredSize,
                      main ? main->window() : nullptr);
    }
    // The player sees the problem now: the note has done its work.
    if (note_) {
        note_->hide();
        // deleteLater, because this can run inside the note's own linkActivated signal. noted_
        // stays set, so no second note comes this run.
        note_->deleteLater();
    }
    window_->refresh();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

QSize TrainingLogUi::windowSize() const
{
    // While the window exists its current size wins over the remembered one.
    return window_ ? window_->size() : windowSize_;
}

void TrainingLogUi::exportLog()
{
    openWindow();
    window_->exportLog();
}

void TrainingLogUi::setKeeping(bool keep)
{
    log_.setKeeping(keep);
    // Stored in the separate switch file, which outlives cleared settings.
    switchFile()->setValue(kKeepKey, keep);
    refreshSoon();
}

QLabel* TrainingLogUi::note() const
{
    return note_;
}

void TrainingLogUi::showNotesIn(QMenuBar* bar)
{
    bar_ = bar;
    noteIfTroubled();
}

void TrainingLogUi::noteIfTroubled()
{
    // At most once per run, only after showNotesIn has given a bar, and only while the log is
    // troubled.
    if (noted_ || !bar_ || !log_.troubled()) return;
    noted_ = true;
    auto* note = new QLabel(QStringLiteral("⚠ 練習記録に問題があります　<a href=\"log\">練習記録を開く</a>"));
    note->setTextFormat(Qt::RichText);
    note->setToolTip(log_.message());
    note->setContentsMargins(0, 0, 6, 0);
    // The note lies within the bar's height: the game's window below keeps
    // its place and size.
    note->setMaximumHeight(bar_->sizeHint().height());
    // The link's target text is ignored; any click opens the window.
    connect(note, &QLabel::linkActivated, this, [this] { openWindow(); });
    bar_->setCornerWidget(note, Qt::TopRightCorner);
    note->show();
    note_ = note;
}

QString leftoverMessage(const training::TrainingLog::Leftover& left, bool gaveUp, const QTimeZone& zone)
{
    if (left.trials.empty()) return {};
    QString why;
    switch (left.why) {
    case training::LogProblem::Locked:
        why = QStringLiteral("記録ファイルがほかのプログラムに使われていて、書き込めませんでした。");
        break;
    case training::LogProblem::Full:
        why = QStringLiteral("ディスクがいっぱいで、書き込めませんでした。");
        break;
    case training::LogProblem::None:
        why = QStringLiteral("書き込みが終わりませんでした。");
        break;
    default:
        why = training::problemMessage(left.why);
        break;
    }
    // A player who stopped waiting is told so before the cause.
    if (gaveUp) why = QStringLiteral("書き込みを待たずに終えました。") + why;
    QStringList lines;
    // For example, 13 left trials give ten lines and then "ほか3回分".
    constexpr size_t kListed = 10;
    for (size_t i = 0; i < left.trials.size() && i < kListed; ++i) {
        const training::LoggedTrial& t = left.trials[i];
        // The two-string arg fills %1 (time) and %2 (kind); then %3 is the item count and %4 the
        // result: right or wrong for a flash trial, the number correct otherwise.
        lines << QStringLiteral("・%1　%2　%3個　%4")
                     .arg(QDateTime::fromMSecsSinceEpoch(t.playedAtMs, zone).toString(QStringLiteral("HH:mm:ss")),
                          kindLabel(t.kind))
                     .arg(t.itemCount)
                     .arg(t.kind == TrialKind::Flash ? (t.success ? QStringLiteral("正解") : QStringLiteral("不正解"))
                                                     : QStringLiteral("%1個正解").arg(t.correct));
    }
    if (left.trials.size() > kListed) lines << QStringLiteral("ほか%1回分").arg(left.trials.size() - kListed);
    return QStringLiteral("この回の試行のうち、次の%1回分を練習記録に残せませんでした。%2\n\n%3")
        .arg(left.trials.size())
        .arg(why, lines.join(u'\n'));
}

void TrainingLogUi::finish()
{
    QPointer<QDialog> box;
    QLabel* text = nullptr;
    bool gaveUp = false;
    // Called again and again with the milliseconds waited. It returns false once the player gives
    // up, which tells the log to stop waiting.
    const training::TrainingLog::Leftover left = log_.finish([&](int64_t waitedMs) {
        // Under a second nothing shows; events are still pumped below.
        if (waitedMs >= kTellAfterMs) {
            const QString now =
                QStringLiteral("練習記録を書き込んでいます。あと%1回分です。\n%2")
                    .arg(log_.unsaved().size())
                    .arg(log_.waiting() != training::LogProblem::None ? training::problemMessage(log_.waiting())
                                                                      : QString());
            if (!box) {
                box = new QDialog;
                box->setWindowTitle(QStringLiteral("練習記録"));
                auto* layout = new QVBoxLayout(box);
                text = new QLabel;
                text->setWordWrap(true);
                text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("練")) * 26);
                layout->addWidget(text);
                auto* stop = new QPushButton(QStringLiteral("待たずに終える"));
                layout->addWidget(stop, 0, Qt::AlignRight);
                // gaveUp is captured by reference. That holds because these slots run only inside
                // processEvents during this call, and the box is deleted before gaveUp goes out of
                // scope.
                QObject::connect(stop, &QPushButton::clicked, box, [&gaveUp] { gaveUp = true; });
                // Escape or the close box counts as giving up too.
                QObject::connect(box, &QDialog::rejected, box, [&gaveUp] { gaveUp = true; });
            }
            // Text and size change only when the count or the problem changes, so the dialog does
            // not resize on every pass.
            if (text->text() != now) {
                text->setText(now);
                box->adjustSize();
            }
            box->show();
        }
        // At most 20 ms of events: keeps the dialog live and lets queued news from the writing
        // thread arrive.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !gaveUp;
    });
    // The waiting dialog goes before any warning appears.
    delete box.data();
    if (left.trials.empty()) return;
    QMessageBox told(QMessageBox::Warning, QStringLiteral("練習記録"),
                     leftoverMessage(left, gaveUp, QTimeZone::systemTimeZone()));
    told.exec();
}

void TrainingLogUi::setDailyGoal(int trials)
{
    // Kept within range: 5000 becomes 1000 and -3 becomes 0.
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
    // Set before the handler is connected, so showing the stored state writes nothing back.
    menus.keepLog->setChecked(ui.keeping());
    MenuBar::connect(*menus.keepLog, [&ui](bool on) { ui.setKeeping(on); });
    MenuBar::connect(*menus.dailyGoal, [&ui](bool) {
        bool ok = false;
        // Cancel leaves ok false and the goal unchanged; the spin box allows 0 to kMostTrialsADay.
        const int goal = QInputDialog::getInt(QApplication::activeWindow(), QStringLiteral("1日の目標"),
                                              QStringLiteral("1日に何回練習しますか（0で目標なし）："), ui.dailyGoal(),
                                              0, TrainingLogUi::kMostTrialsADay, 1, &ok);
        if (ok) ui.setDailyGoal(goal);
    });
}

} // namespace hn::ui
