#pragma once
// The training log in the program: opens the player's log file, measures
// from the main window's frames how long each trial's items were on screen,
// and gives the menu its commands (the window, export, the keep-a-log switch).

#include "platform/log_window/training_log_window.h"
#include "training_log/shown_time_meter.h"
#include "training_log/trial_log.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

class QAction;

namespace hn {
class Game;
}

namespace hn::ui {

class Screen;

// Where the player's log lives: hoshinagi/training-log.sqlite3 under the
// XDG data folder ($XDG_DATA_HOME, by default ~/.local/share).
QString defaultLogPath();

class TrainingLogUi : public QObject {
public:
    // Listens to the game at once; the file opens with `open`.
    TrainingLogUi(Game& game, Screen& screen);
    ~TrainingLogUi() override;

    // Opens the player's log file. The program does this after the first
    // frame: no trial can be scored before the player has seen the window.
    void open(const QString& path);

    training::TrainingLog& log() { return log_; }
    // Shows the window (creating it the first time) and brings it to the front.
    void openWindow();
    void exportLog();
    // The 記録を残す switch, remembered between runs.
    void setKeeping(bool keep);
    bool keeping() const { return log_.keeping(); }
    // Trials a day the player means to play (0: no goal); the window shows
    // today's progress towards it and marks the days it was met.
    void setDailyGoal(int trials);
    static constexpr int kMostTrialsADay = 1000;
    int dailyGoal() const { return dailyGoal_; }

    TrainingLogWindow* window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshSoon();

    Game& game_;
    Screen& screen_;
    training::TrainingLog log_;
    training::ShownTimeMeter meter_;
    QElapsedTimer steady_;
    QPointer<TrainingLogWindow> window_;
    bool refreshQueued_ = false;
    int dailyGoal_ = 0;
};

class MenuBar;

// Binds 練習記録…, 書き出す…, the switch 記録を残す and 1日の目標….
void bindTrainingLog(MenuBar& menus, TrainingLogUi& ui);

} // namespace hn::ui
