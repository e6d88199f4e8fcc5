#pragma once
// The log as the program uses it: trials are written on a thread of their
// own, with a connection of their own, so that a write never holds up the
// game; SQLite's occasional checkpoint of its WAL file, or another copy of
// the program holding the file for a moment, would otherwise stall the
// window for several milliseconds. Reads stay on the caller's thread and wait
// for the writes queued before them, so that an export holds every trial;
// the long read the window needs at the start goes on the writing thread.

#include "training_log/trial_log_store.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <variant>

namespace hn::training {

class BackgroundLogStore : public TrialLogStore {
public:
    // `reader` serves reads on the calling thread; the writing thread opens
    // `path` itself. `written` is called on the writing thread after each
    // write, with the problem if it failed; after a failure nothing more is
    // written.
    BackgroundLogStore(std::unique_ptr<TrialLogStore> reader, QString path, std::function<void(LogProblem)> written);
    // Writes what is queued, then stops.
    ~BackgroundLogStore() override;
    BackgroundLogStore(const BackgroundLogStore&) = delete;
    BackgroundLogStore& operator=(const BackgroundLogStore&) = delete;

    // Queues the trial; returns a problem the writing thread met before.
    LogProblem save(const LoggedTrial& trial) override;
    LogProblem readSummaries(std::vector<TrialSummary>& out) override;
    LogProblem readAll(std::vector<LoggedTrial>& out) override;
    LogProblem readRecent(int count, std::vector<LoggedTrial>& out) override;
    LogProblem deleteAll() override;
    // Other runs' rows do not wait for this run's writes.
    LogProblem readSnapshot(const QString& exceptRun, int recentCount, LogSnapshot& out) override;
    LogProblem lastRowId(const QString& exceptRun, int64_t& out) override;
    // A session ends a few times an hour at most: its row is written on the
    // caller's thread, beside the queue.
    LogProblem saveSession(const PracticeSummary& session) override;
    LogProblem lastSession(TrialKind kind, std::optional<PracticeSummary>& out) override;

    // Reads the snapshot on the writing thread, in turn with the writes, and
    // hands it to `done` there.
    void readSnapshotInBackground(QString exceptRun, int recentCount,
                                  std::function<void(LogProblem, LogSnapshot)> done);

    // Waits until every queued trial is written.
    void flush();

private:
    void writeLoop(QString path);

    std::unique_ptr<TrialLogStore> reader_;
    std::function<void(LogProblem)> written_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    struct SnapshotRequest {
        QString exceptRun;
        int recentCount = 0;
        std::function<void(LogProblem, LogSnapshot)> done;
    };
    using Job = std::variant<LoggedTrial, SnapshotRequest>;
    std::deque<Job> queue_;
    bool ready_ = false; // the writing thread has opened its connection, or failed to
    bool busy_ = false;
    bool stopping_ = false;
    LogProblem problem_ = LogProblem::None;
    std::thread thread_;
};

} // namespace hn::training
