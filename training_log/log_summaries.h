#pragma once
// The log as the window needs it, held in memory: a summary of every trial,
// and the latest rows for the table of recent trials. Other runs' trials are
// read from the file once (the program does it away from the window's
// thread); this run's trials are added as they are scored, so that a new
// trial never makes anyone read the whole file again.

#include "training_log/logged_trial.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace hn::training {

// What the file held, apart from one run's own rows.
struct LogSnapshot {
    std::vector<TrialSummary> summaries;
    std::vector<LoggedTrial> recent; // newest first
    int64_t lastRowId = 0;           // the newest of those rows; 0 when there are none
};

class LogSummaries {
public:
    // A trial of this run as scored, and the summary it replaced if it was
    // scored before.
    struct Change {
        std::optional<TrialSummary> replaced;
        TrialSummary summary;
    };

    // False until the file has been read once.
    bool read() const { return read_; }
    int64_t lastRowId() const { return others_.lastRowId; }

    // Takes what was read from the file in place of what was read before.
    void setOthers(LogSnapshot snapshot);
    // Adds a trial of this run, or replaces its earlier score.
    void record(const LoggedTrial& trial);
    // Forgets every trial, as after the log was emptied; the file counts as read.
    void clear();

    // Grows by one each time the trials are read or forgotten; the changes
    // start again from nothing then.
    int64_t generation() const { return generation_; }
    const std::vector<Change>& changes() const { return changes_; }
    // Every trial: the other runs', then this run's.
    template <class Visit> void forEach(Visit visit) const
    {
        for (const TrialSummary& s : others_.summaries)
            visit(s);
        for (const LoggedTrial& t : own_)
            visit(summaryOf(t));
    }

    // The latest `count` trials, newest first, as the file would list them.
    std::vector<LoggedTrial> recent(size_t count) const;

private:
    bool read_ = false;
    int64_t generation_ = 0;
    LogSnapshot others_;
    std::vector<LoggedTrial> own_; // in the order first scored
    std::unordered_map<int64_t, size_t> ownIndex_;
    std::vector<Change> changes_;
};

} // namespace hn::training
