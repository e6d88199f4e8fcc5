#pragma once
// An export of the whole log on a thread of its own. A million trials take
// seconds to read and write out; the window follows the job's status and
// stays free for the player meanwhile, who may stop it at any time. The log
// is read a page at a time and each page written out before the next is
// read, so that the job holds one page of trials, however long the log.

#include "training_log/log_export.h"
#include "training_log/trial_log_store.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace hn::training {

class LogExportJob {
public:
    // Reads every trial into the pages; called on the job's thread.
    using Reader = std::function<LogProblem(TrialPages&)>;

    enum class State { Reading, Writing, Written, Cancelled, ReadFailed, WriteFailed };
    struct Status {
        State state = State::Reading;
        size_t done = 0;  // trials written so far
        size_t total = 0; // trials in the log, once counted; once written, those written
        QString error;    // why the file could not be written
    };

    // Starts at once. The file at `path` appears, whole, only when the export
    // is written: it is written beside and renamed at the end.
    LogExportJob(Reader read, QString path, ExportFormat format, QTimeZone zone = QTimeZone::systemTimeZone());
    // Stops the job and waits for its thread; an unfinished export leaves no file.
    ~LogExportJob();
    LogExportJob(const LogExportJob&) = delete;
    LogExportJob& operator=(const LogExportJob&) = delete;

    // The job stops before its next page.
    void cancel() { cancelled_ = true; }
    Status status() const;
    // Once finished, the job's thread has let go of everything it held:
    // wait() returns at once.
    bool finished() const;
    // Waits for the thread to end.
    void wait();

private:
    void run(const Reader& read, const QString& path, ExportFormat format, const QTimeZone& zone);
    void set(State state, size_t done, size_t total, QString error = {});

    std::atomic<bool> cancelled_ = false;
    mutable std::mutex mutex_;
    Status status_;
    // A thread of Qt's own: the reader opens a database on it, and Qt's data
    // for the thread goes with the thread.
    std::unique_ptr<QThread> thread_;
};

} // namespace hn::training
