#pragma once
// Where the training log keeps its rows. The SQLite file is the one store the
// program uses; the interface lets the tests put a failing or slow store in
// its place.

#include "training_log/log_summaries.h"
#include "training_log/logged_trial.h"
#include "game/practice_summary.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace hn::training {

// Why the log could not do what it was asked.
enum class LogProblem {
    None,
    Damaged,     // not a database, or its pages are broken
    Locked,      // another program holds it longer than we wait
    ReadOnly,    // the file or its folder cannot be written
    Full,        // the disk is full
    Newer,       // written by a later version of the program, whose layout we do not know
    Foreign,     // a database, but not a training log of a layout we know
    Unavailable, // cannot be opened or read for any other reason
};

// A problem that passes by itself: another program lets go of the file, or
// room is made on the disk. Trials wait for it; they are not lost to it.
bool passes(LogProblem problem);

// What opening the log file found, and what it did about it.
struct LogOpening {
    LogProblem problem = LogProblem::None; // why the log cannot be used; None when it can
    // A damaged file: where it was found, and where it was moved to (empty
    // when it could not be moved and stays where it was).
    QString damaged;
    QString movedAside;
    int64_t rescued = 0;                  // trials copied from it into the new log
    std::optional<int64_t> damagedTrials; // how many it held, where that can be told

    bool operator==(const LogOpening&) const = default;
};

// How a store that writes on a thread of its own is getting on.
struct WriteProgress {
    bool opened = false; // the file has been opened (or found unusable); `opening` tells how
    LogOpening opening;
    int64_t written = 0;                   // trials written, of all handed to save(), which are written in turn
    int64_t dropped = 0;                   // trials given up after a problem that ended the writing
    LogProblem waiting = LogProblem::None; // a passing problem the next trial waits out
    LogProblem stopped = LogProblem::None; // a problem that ended the writing for the run
};

// Where a read of the whole log hands its rows, on the reading thread.
class TrialPages {
public:
    virtual ~TrialPages() = default;
    // Once, before the first page: how many rows the log holds. A row the
    // program cannot read (another tool's, of a kind it does not know) is
    // counted here and left out of the pages.
    virtual bool start(size_t total) = 0;
    // The next rows in turn. A store may read on more than one thread and
    // call this on any of them, but one call at a time and in order. Either
    // call stops the read by returning false.
    virtual bool page(std::span<const LoggedTrial> rows) = 0;
};

// How many rows a page of the whole log holds: enough that a page costs far
// more than handing it on, few enough that a page is written out in a few
// milliseconds and a stop is heeded at once.
constexpr size_t kPageRows = 2000;

// Hands `rows` to `pages` in pages, as a store reads them.
void handOut(std::span<const LoggedTrial> rows, TrialPages& pages);

class TrialLogStore {
public:
    virtual ~TrialLogStore() = default;
    // Adds the trial, or replaces the row of the same run and trial number.
    virtual LogProblem save(const LoggedTrial& trial) = 0;
    // Every trial, in no particular order.
    virtual LogProblem readSummaries(std::vector<TrialSummary>& out) = 0;
    virtual LogProblem readAll(std::vector<LoggedTrial>& out) = 0;
    // What readAll reads, in its order, handed to `pages` a page at a time,
    // so that a reader of a long log never holds it all; the store reads the
    // next page only once the last is handed on. This one reads it all first.
    virtual LogProblem readPages(TrialPages& pages);
    // The same read, to be done on another thread on a connection of its
    // own, so that a long log's export keeps the caller's thread free; what
    // was saved before this call is in it. Empty where the store has no such
    // way: the caller reads with readAll then.
    virtual std::function<LogProblem(TrialPages&)> readPagesElsewhere() { return {}; }
    // The latest `count` trials, newest first.
    virtual LogProblem readRecent(int count, std::vector<LoggedTrial>& out) = 0;
    virtual LogProblem deleteAll() = 0;
    // What the window needs of every run but `exceptRun`: each trial's
    // summary and the latest `recentCount` rows.
    virtual LogProblem readSnapshot(const QString& exceptRun, int recentCount, LogSnapshot& out) = 0;
    // The newest row of every run but `exceptRun` (0 when there is none): a
    // quick look whether another copy of the program has added trials.
    virtual LogProblem lastRowId(const QString& exceptRun, int64_t& out) = 0;

    // A store whose save() only queues the trial says how far it has come;
    // one whose save() is done when it returns says nothing.
    virtual std::optional<WriteProgress> progress() { return std::nullopt; }
    // Waits at most `ms` milliseconds for the writing to move on: a trial
    // written, the file opened, the writing stopped. Returns at once when no
    // trial waits. A store with nothing in hand just sleeps.
    virtual void awaitProgress(int ms);
    // Ends the writing and gives up what still waits, once a write under way
    // has ended; progress() is final from then on.
    virtual void stopWriting() {}
    // Practice sessions, kept beside the trials so that a session can be
    // compared with the last of its kind. A store that keeps none says so.
    virtual LogProblem saveSession(const PracticeSummary&) { return LogProblem::Unavailable; }
    virtual LogProblem lastSession(TrialKind, std::optional<PracticeSummary>& out)
    {
        out.reset();
        return LogProblem::Unavailable;
    }
};

// The player's message for a problem: what happened and what the game does about it.
QString problemMessage(LogProblem problem);

} // namespace hn::training
