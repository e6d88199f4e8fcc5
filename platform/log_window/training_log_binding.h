#pragma once
// The training log in the program: opens the player's log file, measures
// from the main window's frames how long each trial's items were on screen,
// gives the menu its commands (the window, export, the keep-a-log switch),
// puts a note in the menu bar's corner at the run's first log problem, and
// waits for the trials not yet written when the program ends.

#include "platform/log_window/training_log_window.h"
#include "training_log/shown_time_meter.h"
#include "training_log/trial_log.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QAction;
class QLabel;
class QMenuBar;
class QSettings;

namespace hn {
class Game;
}

namespace hn::ui {

class Screen;

// Where the player's log lives: hoshinagi/training-log.sqlite3 under the
// XDG data folder ($XDG_DATA_HOME, by default ~/.local/share).
QString defaultLogPath();

// The keep-a-log switch as its file says. A file that cannot be read, or a
// value that is neither on nor off, keeps nothing: a choice to keep no log
// fails closed. Off is false, off, no or 0, on is true, on, yes or 1, in any
// case; no value at all is on.
struct KeepSwitch {
    bool keep = true;
    bool readable = true;
};
KeepSwitch readKeepSwitch(QSettings& file);

class TrainingLogUi : public QObject {
public:
    // Listens to the game at once; the file opens with `open`.
    TrainingLogUi(Game& game, Screen& screen);
    ~TrainingLogUi() override;

    // Opens the player's log file on the writing thread. The program does
    // this after the first frame: no trial can be scored before the player
    // has seen the window.
    void open(const QString& path);

    training::TrainingLog& log() { return log_; }
    // Shows the window (creating it the first time) and brings it to the front.
    void openWindow();
    void exportLog();
    // The 記録を残す switch, remembered between runs.
    void setKeeping(bool keep);
    bool keeping() const { return log_.keeping(); }
    // The first log problem of the run shows a short note in the corner of
    // `bar`, beside the game's own window, with a link to 練習記録.
    void showNotesIn(QMenuBar* bar);
    QLabel* note() const;

    // Waits for the trials not yet written while the writing moves on; after
    // about a second it says so in a small window, where the player may stop
    // waiting; then says plainly which trials could not be kept. The program
    // calls it as it ends.
    void finish();
    // How long finish() waits before it says that it waits.
    static constexpr int kTellAfterMs = 1000;
    // Trials a day the player means to play (0: no goal); the window shows
    // today's progress towards it and marks the days it was met.
    void setDailyGoal(int trials);
    static constexpr int kMostTrialsADay = 1000;
    int dailyGoal() const { return dailyGoal_; }

    TrainingLogWindow* window() const { return window_; }
    // The window's size as the player left it, for remembered settings, and
    // the size it opens at next (within the screen); invalid for the default.
    QSize windowSize() const;
    void setWindowSize(QSize size) { windowSize_ = size; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshSoon();
    void noteIfTroubled();

    Game& game_;
    Screen& screen_;
    training::TrainingLog log_;
    training::ShownTimeMeter meter_;
    QElapsedTimer steady_;
    QPointer<TrainingLogWindow> window_;
    QSize windowSize_;
    QPointer<QMenuBar> bar_;
    QPointer<QLabel> note_;
    bool noted_ = false;
    bool refreshQueued_ = false;
    int dailyGoal_ = 0;
};

class MenuBar;

// Binds 練習記録…, 書き出す…, the switch 記録を残す and 1日の目標….
void bindTrainingLog(MenuBar& menus, TrainingLogUi& ui);

// What finish() tells the player about trials it could not keep.
QString leftoverMessage(const training::TrainingLog::Leftover& left, bool gaveUp, const QTimeZone& zone);

} // namespace hn::ui
