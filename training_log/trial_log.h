#pragma once
// The training log of one run: listens to every scoring the game announces
// and keeps it as one row per trial, so that a trial scored again (the answer
// button twice, a corrected self-score) leaves its last score in its row.
//
// The log never acts on the game. When its store fails, the log stops for
// the rest of the run and says why; the game and its score list go on as if
// there were no log at all.

#include "training_log/trial_log_store.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace hn {
class Game;
struct ScoredTrial;
} // namespace hn

namespace hn::training {

class TrainingLog {
public:
    // Listens to the game for as long as the log lives.
    explicit TrainingLog(Game& game);
    ~TrainingLog();
    TrainingLog(const TrainingLog&) = delete;
    TrainingLog& operator=(const TrainingLog&) = delete;

    // The store this run writes to, and what opening it found. A damaged
    // file that was set aside (`movedAside`) does not stop the log: the store
    // is the new file that took its place.
    void attach(std::unique_ptr<TrialLogStore> store, LogProblem problem = LogProblem::None, QString movedAside = {});
    TrialLogStore* store() const { return store_.get(); }

    // The player's switch; on unless the player turns it off.
    void setKeeping(bool keep);
    bool keeping() const { return keeping_; }
    // True while scorings are written: a store, the switch on, no problem.
    bool writing() const { return store_ && keeping_ && problem_ == LogProblem::None; }

    // A problem met while writing (by the log itself, or by a writer that
    // works apart from the game); the log is off for the rest of the run.
    void reportProblem(LogProblem problem);
    LogProblem problem() const { return problem_; }
    // What the log window tells the player: the problem, the note that a
    // damaged file was set aside, or nothing.
    QString message() const;

    // Every trial in memory, for the window: this run's as they are scored,
    // the others' as last read from the file.
    const LogSummaries& summaries() const { return summaries_; }
    // How many of the latest rows the window lists.
    static constexpr int kRecentTrials = 50;
    // Reads the other runs' trials if they were never read or the file holds
    // newer ones (another copy of the program is running). With
    // `readInBackground` set, the read is handed to it and `snapshotRead`
    // brings the result; `reading()` is true until then.
    void catchUp();
    bool reading() const { return reading_; }
    void snapshotRead(LogProblem problem, LogSnapshot snapshot);
    std::function<void(const QString& exceptRun, int recentCount)> readInBackground;
    // Empties the log, the file and the memory alike.
    LogProblem deleteAll();

    // The run's own name in the log; each run of the program gets a new one.
    const QString& runId() const { return runId_; }

    // The measured time the current trial's items were on screen, where the
    // program measures it.
    std::function<std::optional<double>()> measuredShownMs;
    // Whether the current trial's words are numbers the program made up
    // rather than words of a list, where such numbers are made.
    std::function<bool()> wordsGenerated;
    // Called after each row written and after a problem, for the window.
    std::function<void()> changed;

private:
    void scored(const ScoredTrial& trial);

    Game& game_;
    std::shared_ptr<TrainingLog*> self_;
    std::unique_ptr<TrialLogStore> store_;
    QString runId_;
    QString movedAside_;
    LogProblem problem_ = LogProblem::None;
    bool keeping_ = true;
    bool reading_ = false;
    LogSummaries summaries_;
};

} // namespace hn::training
