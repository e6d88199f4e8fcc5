#pragma once
// The training log of one run: listens to every scoring the game announces
// and keeps it as one row per trial, so that a trial scored again (the answer
// button twice, a corrected self-score) leaves its last score in its row.
//
// The log never acts on the game. A file held by another program or a full
// disk is a pause: the trials wait in memory, in order, until they can be
// written. Any other problem stops the log for the rest of the run, and it
// says why; the game and its score list go on as if there were no log at all.

#include "training_log/trial_log_store.h"
#include "training_log/trial_tally.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

    // The store this run writes to, and what opening it found. A store that
    // opens its file itself (the background writer) tells that through its
    // progress instead.
    void attach(std::unique_ptr<TrialLogStore> store, LogOpening opening = {});
    TrialLogStore* store() const { return store_.get(); }

    // The player's switch; on unless the player turns it off. `why` says why
    // it is off when the player did not choose so (the switch could not be read).
    void setKeeping(bool keep, QString why = {});
    bool keeping() const { return keeping_; }
    // True while scorings are written: a store, the switch on, no problem
    // that stopped the log.
    bool writing() const { return store_ && keeping_ && problem_ == LogProblem::None; }

    // Takes in the store's news: the trials written since are counted, a
    // pause begins or ends, the file was opened. The program calls it when the
    // store says it has news; the log calls it itself at each scoring. A store
    // that writes on the spot gets the trials that wait out a pause again here.
    void update();

    // A problem met by the log itself or by a read: any but a passing one
    // stops the log for the rest of the run.
    void reportProblem(LogProblem problem);
    LogProblem problem() const { return problem_; }
    // The passing problem trials wait out now (Locked, Full), or None.
    LogProblem waiting() const { return waiting_; }
    const LogOpening& opening() const { return opening_; }
    // This run's trials scored and not yet in the file, oldest first.
    const std::deque<LoggedTrial>& unsaved() const { return unsaved_; }
    // This run's trials the log gave up on.
    int64_t lost() const { return lost_; }
    // What the log window tells the player: what opening the file found,
    // the problem, the trials that wait; empty when all is well.
    QString message() const;
    // Whether something happened to the log this run that the player should hear of.
    bool troubled() const;

    // Every trial in the file, for the window: this run's once written, the
    // others' as last read from the file.
    const LogSummaries& summaries() const { return summaries_; }
    // The trials summed by training day in `zone`, kept from one call to the
    // next: a window opened again, or redrawn after a scoring, takes in only
    // what changed since, instead of summing every trial of the file anew.
    const TrialTally& tally(const QTimeZone& zone);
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
    // Empties the log, the file and the memory alike; not while trials wait
    // out a pause (the problem they wait out is returned).
    LogProblem deleteAll();

    // What finish() could not keep.
    struct Leftover {
        std::vector<LoggedTrial> trials;
        LogProblem why = LogProblem::None;
    };
    // finish() gives up once this long has passed with no news of the
    // writing: several tries past another program's lock.
    static constexpr int kGiveUpMs = 15000;
    // At the end of the run: waits for the trials not yet written for as
    // long as the writing moves on, or until `waiting` (called about every
    // 100 ms with the milliseconds waited so far) returns false. When it
    // gives up, the writing stops, and what it hands back was not written.
    Leftover finish(const std::function<bool(int64_t waitedMs)>& waiting = {});

    // The run's own name in the log; each run of the program gets a new one.
    const QString& runId() const { return runId_; }

    // The measured time the current trial's items were on screen, where the
    // program measures it.
    std::function<std::optional<double>()> measuredShownMs;
    // Whether the current trial's words are numbers the program made up
    // rather than words of a list, where such numbers are made.
    std::function<bool()> wordsGenerated;
    // Called after each row written and after any other news, for the window.
    std::function<void()> changed;

private:
    void scored(const ScoredTrial& trial);
    // Takes in the news; true when there was some.
    bool takeNews();
    void stop(LogProblem problem);

    Game& game_;
    std::shared_ptr<TrainingLog*> self_;
    std::unique_ptr<TrialLogStore> store_;
    bool writesLater_ = false; // the store queues trials and tells its progress
    bool opened_ = false;
    LogOpening opening_;
    QString runId_;
    LogProblem problem_ = LogProblem::None;
    LogProblem waiting_ = LogProblem::None;
    std::deque<LoggedTrial> unsaved_;
    int64_t written_ = 0; // of the trials handed to a store that writes later
    int64_t lost_ = 0;
    bool keeping_ = true;
    QString keepingWhy_;
    bool reading_ = false;
    LogSummaries summaries_;
    std::optional<TrialTally> tally_;
};

} // namespace hn::training
