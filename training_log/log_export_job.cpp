#include "training_log/log_export_job.h"

#include <QSaveFile>

namespace hn::training {

LogExportJob::LogExportJob(Reader read, QString path, ExportFormat format, QTimeZone zone)
{
    thread_ = std::thread([this, read = std::move(read), path = std::move(path), format, zone = std::move(zone)] {
        run(read, path, format, zone);
    });
}

LogExportJob::~LogExportJob()
{
    cancel();
    wait();
}

void LogExportJob::wait()
{
    if (thread_.joinable()) thread_.join();
}

LogExportJob::Status LogExportJob::status() const
{
    std::lock_guard lock(mutex_);
    return status_;
}

bool LogExportJob::finished() const
{
    const State state = status().state;
    return state != State::Reading && state != State::Writing;
}

void LogExportJob::set(State state, size_t done, size_t total, QString error)
{
    std::lock_guard lock(mutex_);
    status_ = {state, done, total, std::move(error)};
}

void LogExportJob::run(const Reader& read, const QString& path, ExportFormat format, const QTimeZone& zone)
{
    std::vector<LoggedTrial> trials;
    if (read(trials) != LogProblem::None) {
        set(State::ReadFailed, 0, 0);
        return;
    }
    if (cancelled_) {
        set(State::Cancelled, 0, trials.size());
        return;
    }
    set(State::Writing, 0, trials.size());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        set(State::WriteFailed, 0, trials.size(), file.errorString());
        return;
    }
    const bool whole = writeExport(
        trials, format, file,
        [this](size_t done, size_t total) {
            set(State::Writing, done, total);
            return !cancelled_;
        },
        zone);
    if (cancelled_) {
        file.cancelWriting();
        set(State::Cancelled, 0, trials.size());
        return;
    }
    if (!whole || !file.commit()) {
        set(State::WriteFailed, 0, trials.size(), file.errorString());
        return;
    }
    set(State::Written, trials.size(), trials.size());
}

} // namespace hn::training
