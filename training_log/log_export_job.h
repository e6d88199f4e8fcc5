#pragma once
// An export of the whole log on a thread of its own. A million trials take
// seconds to read and write out; the window follows the job's status and
// stays free for the player meanwhile, who may stop it at any time.

#include "training_log/log_export.h"
#include "training_log/trial_log_store.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace hn::training {

class LogExportJob {
public:
    // Reads every trial; called on the job's thread.
    using Reader = std::function<LogProblem(std::vector<LoggedTrial>&)>;

    enum class State { Reading, Writing, Written, Cancelled, ReadFailed, WriteFailed };
    struct Status {
        State state = State::Reading;
        size_t done = 0;  // trials written so far
        size_t total = 0; // trials read, once read
        QString error;    // why the file could not be written
    };

    // Starts at once. The file at `path` appears, whole, only when the export
    // is written: it is written beside and renamed at the end.
    LogExportJob(Reader read, QString path, ExportFormat format, QTimeZone zone = QTimeZone::systemTimeZone());
    // Stops the job and waits for its thread; an unfinished export leaves no file.
    ~LogExportJob();
    LogExportJob(const LogExportJob&) = delete;
    LogExportJob& operator=(const LogExportJob&) = delete;

    // The job stops at its next piece, or once the read is done.
    void cancel() { cancelled_ = true; }
    Status status() const;
    bool finished() const;
    // Waits for the thread to end.
    void wait();

private:
    void run(const Reader& read, const QString& path, ExportFormat format, const QTimeZone& zone);
    void set(State state, size_t done, size_t total, QString error = {});

    std::atomic<bool> cancelled_ = false;
    mutable std::mutex mutex_;
    Status status_;
    std::thread thread_;
};

} // namespace hn::training
