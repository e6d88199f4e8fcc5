#include "training_log/background_log_store.h"

#include "training_log/sqlite_log_store.h"

namespace hn::training {

BackgroundLogStore::BackgroundLogStore(std::unique_ptr<TrialLogStore> reader, QString path,
                                       std::function<void(LogProblem)> written)
    : reader_(std::move(reader)), written_(std::move(written))
{
    thread_ = std::thread([this, path = std::move(path)] { writeLoop(path); });
}

BackgroundLogStore::~BackgroundLogStore()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundLogStore::writeLoop(QString path)
{
    // A Qt SQL connection belongs to the thread that opened it.
    auto opened = SqliteLogStore::open(path);
    std::unique_ptr<SqliteLogStore> store = std::move(opened.store);
    std::unique_lock lock(mutex_);
    if (!store) problem_ = opened.problem == LogProblem::None ? LogProblem::Unavailable : opened.problem;
    ready_ = true;
    idle_.notify_all();
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        if (auto* request = std::get_if<SnapshotRequest>(&job)) {
            busy_ = true;
            const LogProblem before = problem_;
            lock.unlock();
            LogSnapshot snapshot;
            const LogProblem problem =
                store ? store->readSnapshot(request->exceptRun, request->recentCount, snapshot) : before;
            request->done(problem, std::move(snapshot));
            lock.lock();
            busy_ = false;
            if (queue_.empty()) idle_.notify_all();
            continue;
        }
        const LoggedTrial& trial = std::get<LoggedTrial>(job);
        if (problem_ != LogProblem::None) {
            if (queue_.empty()) idle_.notify_all();
            continue;
        }
        busy_ = true;
        lock.unlock();
        const LogProblem problem = store->save(trial);
        if (written_) written_(problem);
        lock.lock();
        busy_ = false;
        if (problem != LogProblem::None) problem_ = problem;
        if (queue_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
    lock.unlock();
    store.reset();
}

LogProblem BackgroundLogStore::save(const LoggedTrial& trial)
{
    {
        std::lock_guard lock(mutex_);
        if (problem_ != LogProblem::None) return problem_;
        queue_.push_back(trial);
    }
    wake_.notify_one();
    return LogProblem::None;
}

void BackgroundLogStore::readSnapshotInBackground(QString exceptRun, int recentCount,
                                                  std::function<void(LogProblem, LogSnapshot)> done)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(SnapshotRequest{std::move(exceptRun), recentCount, std::move(done)});
    }
    wake_.notify_one();
}

void BackgroundLogStore::flush()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (ready_ && queue_.empty() && !busy_) || stopping_; });
}

LogProblem BackgroundLogStore::readSummaries(std::vector<TrialSummary>& out)
{
    flush();
    return reader_->readSummaries(out);
}

LogProblem BackgroundLogStore::readAll(std::vector<LoggedTrial>& out)
{
    flush();
    return reader_->readAll(out);
}

LogProblem BackgroundLogStore::readRecent(int count, std::vector<LoggedTrial>& out)
{
    flush();
    return reader_->readRecent(count, out);
}

LogProblem BackgroundLogStore::deleteAll()
{
    flush();
    return reader_->deleteAll();
}

LogProblem BackgroundLogStore::readSnapshot(const QString& exceptRun, int recentCount, LogSnapshot& out)
{
    return reader_->readSnapshot(exceptRun, recentCount, out);
}

LogProblem BackgroundLogStore::lastRowId(const QString& exceptRun, int64_t& out)
{
    return reader_->lastRowId(exceptRun, out);
}

LogProblem BackgroundLogStore::saveSession(const PracticeSummary& session)
{
    return reader_->saveSession(session);
}

LogProblem BackgroundLogStore::lastSession(TrialKind kind, std::optional<PracticeSummary>& out)
{
    return reader_->lastSession(kind, out);
}

} // namespace hn::training
