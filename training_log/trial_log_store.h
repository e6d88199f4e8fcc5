#pragma once
// Where the training log keeps its rows. The SQLite file is the one store the
// program uses; the interface lets the tests put a failing or slow store in
// its place.

#include "training_log/log_summaries.h"
#include "training_log/logged_trial.h"
#include "game/practice_summary.h"

#include <QString>

#include <optional>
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
    Unavailable, // cannot be opened or read for any other reason
};

class TrialLogStore {
public:
    virtual ~TrialLogStore() = default;
    // Adds the trial, or replaces the row of the same run and trial number.
    virtual LogProblem save(const LoggedTrial& trial) = 0;
    // Every trial, in no particular order.
    virtual LogProblem readSummaries(std::vector<TrialSummary>& out) = 0;
    virtual LogProblem readAll(std::vector<LoggedTrial>& out) = 0;
    // The latest `count` trials, newest first.
    virtual LogProblem readRecent(int count, std::vector<LoggedTrial>& out) = 0;
    virtual LogProblem deleteAll() = 0;
    // What the window needs of every run but `exceptRun`: each trial's
    // summary and the latest `recentCount` rows.
    virtual LogProblem readSnapshot(const QString& exceptRun, int recentCount, LogSnapshot& out) = 0;
    // The newest row of every run but `exceptRun` (0 when there is none): a
    // quick look whether another copy of the program has added trials.
    virtual LogProblem lastRowId(const QString& exceptRun, int64_t& out) = 0;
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
