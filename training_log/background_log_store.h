#pragma once
// The log as the program uses it: trials are written on a thread of their
// own, with a connection of their own, so that a write never holds up the
// game; SQLite's occasional checkpoint of its WAL file, or another copy of
// the program holding the file for a moment, would otherwise stall the
// window for several milliseconds.
//
// The writing thread opens the file itself, and checks it before it writes
// anything. A file held by another program longer than the busy timeout, or a
// full disk, is a pause: the trials wait in memory, in order, and the thread
// tries again every so often until they are written. Any other problem ends
// the writing for the run. When the thread has nothing to write it brings the
// main file up to date with the WAL file (a checkpoint), so that a copy of the
// main file alone holds what was written.
//
// Reads stay on the caller's thread, on a connection opened once the writing
// thread has set the file up, and wait for the writes queued before them so
// that an export holds every trial; they do not wait out a pause. The long
// read the window needs at the start goes on the writing thread.

#include "training_log/trial_log_store.h"

#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>

namespace hn::training {

class SqliteLogStore;

class BackgroundLogStore : public TrialLogStore {
public:
    // How long the writing thread waits before it tries a paused write again.
    static constexpr int kRetryMs = 500;

    // The writing thread opens `path`. `changed` is called on the writing
    // thread whenever progress() has news: the file opened, a trial written,
    // a pause, its end, the writing stopped.
    BackgroundLogStore(QString path, std::function<void()> changed);
    // Writes what is queued, unless the writing is paused or stopped: what
    // waits then is given up (the program waits for it before, see
    // TrainingLog::finish). A write under way is finished first.
    ~BackgroundLogStore() override;
    BackgroundLogStore(const BackgroundLogStore&) = delete;
    BackgroundLogStore& operator=(const BackgroundLogStore&) = delete;

    // Queues the trial; returns the problem that stopped the writing, if one did.
    LogProblem save(const LoggedTrial& trial) override;
    LogProblem readSummaries(std::vector<TrialSummary>& out) override;
    LogProblem readAll(std::vector<LoggedTrial>& out) override;
    LogProblem readPages(TrialPages& pages) override;
    std::function<LogProblem(TrialPages&)> readPagesElsewhere() override;
    LogProblem readRecent(int count, std::vector<LoggedTrial>& out) override;
    LogProblem deleteAll() override;
    // Other runs' rows do not wait for this run's writes.
    LogProblem readSnapshot(const QString& exceptRun, int recentCount, LogSnapshot& out) override;
    LogProblem lastRowId(const QString& exceptRun, int64_t& out) override;
    std::optional<WriteProgress> progress() override;
    void awaitProgress(int ms) override;
    void stopWriting() override;
    // A session ends a few times an hour at most: its row is written on the
    // caller's thread, beside the queue.
    LogProblem saveSession(const PracticeSummary& session) override;
    LogProblem lastSession(TrialKind kind, std::optional<PracticeSummary>& out) override;

    // Reads the snapshot on the writing thread, in turn with the writes (once
    // the file is open; ahead of writes that wait out a pause), and hands it
    // to `done` there.
    void readSnapshotInBackground(QString exceptRun, int recentCount,
                                  std::function<void(LogProblem, LogSnapshot)> done);

    // Waits until every queued trial is written, or the writing waits out a
    // pause or has stopped.
    void flush();

private:
    struct SnapshotRequest {
        QString exceptRun;
        int recentCount = 0;
        std::function<void(LogProblem, LogSnapshot)> done;
    };
    using Job = std::variant<LoggedTrial, SnapshotRequest>;

    void writeLoop();
    // Opens the file on the writing thread; false when it must be tried again.
    bool openFile(std::unique_lock<std::mutex>& lock);
    void stop(LogProblem problem);
    bool trialsQueued() const;
    // The reading connection on the caller's thread, opened (again) once the
    // writing thread has set the file up; null with the problem otherwise.
    TrialLogStore* reader(LogProblem& problem);
    // Tells the waiting threads and the owner that progress() has news.
    void tell(std::unique_lock<std::mutex>& lock);

    QString path_;
    std::function<void()> changed_;
    std::unique_ptr<SqliteLogStore> writer_; // the writing thread's own
    std::unique_ptr<SqliteLogStore> reader_; // the caller's thread's own
    int64_t readerGeneration_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable moved_; // progress has news, or the queue has emptied
    std::deque<Job> queue_;
    WriteProgress progress_;
    int64_t generation_ = 0; // how often the writing thread has opened the file
    int64_t news_ = 0;       // how often progress() has had news
    bool busy_ = false;
    bool stopping_ = false;
    // A thread of Qt's own: a plain thread that opens a database leaves
    // behind the data Qt keeps for threads it did not start.
    std::unique_ptr<QThread> thread_;
};

} // namespace hn::training
