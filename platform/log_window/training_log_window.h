#pragma once
// The 練習記録 window: a humble view of the training log. Every figure comes
// from the training statistics; the window only lays them out, and passes on
// the player's export and delete requests.

#include "training_log/log_colours.h"
#include "training_log/log_export_job.h"
#include "training_log/log_statistics.h"
#include "training_log/trial_log.h"
#include "training_log/trial_tally.h"

#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QProgressDialog;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace hn::ui {

class CalendarHeatmap;
class ProgressChart;

class TrainingLogWindow : public QWidget {
public:
    struct Sources {
        training::TrainingLog* log = nullptr;
        std::function<int64_t()> nowUtcMs;
        std::function<training::ChosenColours()> colours; // the game's choice; the desktop's where none
        QTimeZone zone = QTimeZone::systemTimeZone();
        std::function<int()> dailyGoal; // trials a day; 0 or none: no goal
    };

    explicit TrainingLogWindow(Sources sources, QWidget* parent = nullptr);

    // The size it opens at on a screen that holds it.
    static constexpr QSize kPreferredSize{980, 860};

    // Looks whether the file holds trials the log has not read yet (another
    // copy of the program at work), then redraws.
    void refresh();
    // Redraws from the trials in memory, taking in those scored since the last
    // time; what the window does after each scoring, so cheap that it never
    // holds up the game.
    void redraw();
    // Asks where to and writes the whole log as CSV or JSON, on a thread of
    // its own, with a dialog that shows how far it has come and can stop it.
    void exportLog();
    // The same to `path` without asking; what exportLog does once the player has chosen.
    void startExport(training::TrialLogStore& store, const QString& path, training::ExportFormat format);
    bool exporting() const { return exportJob_ != nullptr; }
    // Deletes every trial once the player confirms.
    void deleteAll();

private:
    void applyColours();
    void showProgress();
    void showBests(const training::LogOverview& overview);
    void showRecent();
    void fillDisplayTimes();
    void showToday(const training::LogOverview& overview);
    void say(const QString& message);
    void followExport();

    Sources sources_;
    // The log's own sums while it has read its file; no trials otherwise.
    training::TrialTally none_;
    const training::TrialTally* tally_ = &none_;

    QLabel* message_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLabel* days_ = nullptr;
    QLabel* streak_ = nullptr;
    QLabel* bestStreak_ = nullptr;
    QLabel* today_ = nullptr;
    QComboBox* range_ = nullptr;
    int64_t shownToday_ = 0; // the training day the figures were worked out on
    QTableWidget* bests_ = nullptr;
    std::array<std::optional<training::ModeBests>, kTrialKindCount> shownBests_; // what each row shows
    std::array<int, 3> bestsMeasuredAt_{}; // the columns' widths when every row's height was last measured
    QComboBox* mode_ = nullptr;
    QComboBox* measure_ = nullptr;
    QComboBox* displayTime_ = nullptr;
    ProgressChart* chart_ = nullptr;
    CalendarHeatmap* heatmap_ = nullptr;
    QTableWidget* recent_ = nullptr;
    // The trial each row of recent_ shows, as it was when its row was
    // written; none for a row not written yet.
    struct ShownTrial {
        training::LoggedTrial trial;
        bool unsaved = false;
        bool operator==(const ShownTrial&) const = default;
    };
    std::vector<std::optional<ShownTrial>> shownRows_;
    QComboBox* scorer_ = nullptr;  // which picture and word trials the list shows
    QLabel* scorerSplit_ = nullptr; // their accuracy, checked and self-scored apart
    QPushButton* export_ = nullptr;
    QPushButton* delete_ = nullptr;
    std::unique_ptr<training::LogExportJob> exportJob_;
    QPointer<QProgressDialog> exportProgress_;
    QString exportPath_;
};

// The mode as the window names it.
QString kindLabel(TrialKind mode);
// Who found the count: the player's own score, or the program, and how.
QString scoredByLabel(const training::LoggedTrial& trial);

} // namespace hn::ui
