#include "training_log/log_export_job.h"

#include <QSaveFile>

namespace hn::training {

LogExportJob::LogExportJob(Reader read, QString path, ExportFormat format, QTimeZone zone)
{
    thread_.reset(QThread::create([this, read = std::move(read), path = std::move(path), format,
                                   zone = std::move(zone)] { run(read, path, format, zone); }));
    thread_->start();
}

LogExportJob::~LogExportJob()
{
    cancel();
    wait();
}

void LogExportJob::wait()
{
    if (thread_) thread_->wait();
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

namespace {

// Writes each page as it is read, and tells the job how far it has come.
class PageWriter : public TrialPages {
public:
    PageWriter(ExportWriter& writer, const std::atomic<bool>& cancelled,
               std::function<void(size_t done, size_t total)> progress)
        : writer_(writer), cancelled_(cancelled), progress_(std::move(progress))
    {
    }

    bool start(size_t total) override
    {
        total_ = total;
        progress_(0, total_);
        return !cancelled_;
    }

    bool page(std::span<const LoggedTrial> rows) override
    {
        if (cancelled_) return false;
        if (!writer_.write(rows)) {
            failed = true;
            return false;
        }
        done += rows.size();
        // A log that grew since it was counted is never shown as more than done.
        progress_(done, std::max(total_, done));
        return !cancelled_;
    }

    size_t done = 0;
    bool failed = false;

private:
    ExportWriter& writer_;
    const std::atomic<bool>& cancelled_;
    std::function<void(size_t, size_t)> progress_;
    size_t total_ = 0;
};

} // namespace

void LogExportJob::run(const Reader& read, const QString& path, ExportFormat format, const QTimeZone& zone)
{
    // The status turns final only once everything the job held is gone, so
    // that the window, which waits for the thread when it sees the end, never waits long.
    State end = State::Written;
    size_t written = 0;
    QString error;
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            set(State::WriteFailed, 0, 0, file.errorString());
            return;
        }
        ExportWriter writer(file, format, zone);
        PageWriter pages(writer, cancelled_, [this](size_t done, size_t total) { set(State::Writing, done, total); });
        const LogProblem problem = read(pages);
        written = pages.done;
        if (cancelled_) {
            end = State::Cancelled;
        } else if (pages.failed || (problem == LogProblem::None && (!writer.finish() || !file.commit()))) {
            end = State::WriteFailed;
            error = file.errorString();
        } else if (problem != LogProblem::None) {
            end = State::ReadFailed;
        }
        // An export not committed is thrown away with the file.
        if (end != State::Written) file.cancelWriting();
    }
    set(end, end == State::Written ? written : 0, written, error);
}

} // namespace hn::training
