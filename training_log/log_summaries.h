#pragma once
// The log as the window needs it, held in memory: the trials' sums by
// quarter hour, and the latest rows for the table of recent trials. Other
// runs' trials are read from the file's sums once (the program does it away
// from the window's thread); this run's trials are added as they are scored,
// so that a new trial never makes anyone read the whole file again.

#include "training_log/logged_trial.h"
#include "training_log/trial_sums.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace hn::training {

class TrialTally;

// What the file held, apart from one run's own rows.
struct LogSnapshot {
    // The file's sums, whole UTC days as kept, with the one run's own rows
    // still in them; those rows are taken out again by `own`.
    std::vector<DaySums> sums;
    std::vector<TrialSummary> own;
    std::vector<LoggedTrial> recent; // newest first
    int64_t lastRowId = 0;           // the newest of those rows; 0 when there are none
    // The sums and the run's own rows worked into the figures of one time
    // zone's training days on the thread that read them (see foldSnapshot),
    // which then lets the sums go.
    std::shared_ptr<TrialTally> tally;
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
    // Every trial as sums: the other runs', then this run's, one sum each.
    template <class Visit> void forEachSum(Visit visit) const
    {
        std::vector<TrialSum> day;
        for (const DaySums& d : others_.sums) {
            day.clear();
            // The store reads only records that unpack.
            unpackDay(d.utcDay, d.packed, day);
            for (const TrialSum& s : day)
                visit(s);
        }
        for (const TrialSummary& s : others_.own)
            visit(sumOf(s, -1));
        for (const LoggedTrial& t : own_)
            visit(sumOf(summaryOf(t)));
    }
    // The other runs' figures as the read worked them out, if it did.
    const std::shared_ptr<TrialTally>& othersTally() const { return others_.tally; }
    // Hands those figures over to the one tally that takes them over (the
    // log's own, which the window shows), rather than copying megabytes of
    // them; a tally that starts to follow this read after that has only
    // this run's trials to go on.
    std::shared_ptr<TrialTally> takeOthersTally() { return std::move(others_.tally); }
    // This run's trials written so far, in the order first scored.
    const std::vector<LoggedTrial>& own() const { return own_; }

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
