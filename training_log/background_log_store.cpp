/*
 * Writes logged trials to an SQLite log file on a thread of its own, while reads run on the
 * caller's thread through a second connection. Callers append trials and snapshot requests to a
 * queue shared under mutex_. writeLoop opens the file and writes the queued trials in order. On
 * problems that passes() accepts, it retries after kRetryMs; on damage it reopens, stopping if the
 * damage recurs before a trial is written; otherwise it stops and drops the pending trials. wake_
 * wakes the writer, and moved_ wakes flush() and awaitProgress(). reader() reconnects whenever
 * generation_ shows that a new file was opened.
 */
#include "training_log/background_log_store.h"

#include "training_log/sqlite_log_store.h"

#include <algorithm>
#include <chrono>

namespace hn::training {

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

// The writing thread starts at once and runs writeLoop until stopWriting sets stopping_.
BackgroundLogStore::BackgroundLogStore(QString path, std::function<void()> changed)
    : path_(std::move(path)), changed_(std::move(changed))
{
    thread_.reset(QThread::create([this] { writeLoop(); }));
    thread_->start();
}

BackgroundLogStore::~BackgroundLogStore()
{
    stopWriting();
    reader_.reset();
}

// Sets stopping_ and waits for the thread; writeLoop leaves with trials still queued only when it
// is paused or stopped. Any trial left queued is then dropped through stop(), with the pause's
// problem as the reason, or Unavailable. stop() also runs when nothing was stopped before, so the
// store reports itself stopped after shutdown.
void BackgroundLogStore::stopWriting()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_) thread_->wait();
    std::lock_guard lock(mutex_);
    // What waits now will never be written.
    if (trialsQueued() || progress_.stopped == LogProblem::None)
        stop(progress_.waiting != LogProblem::None ? progress_.waiting : LogProblem::Unavailable);
}

// The code treats index 0 jobs as trials and index 1 jobs as snapshot requests; only trials count
// here.
bool BackgroundLogStore::trialsQueued() const
{
    return std::any_of(queue_.begin(), queue_.end(), [](const Job& job) { return job.index() == 0; });
}

// Counts one more piece of news and wakes the waiters. changed_ is then called with the mutex
// released, so the callback can call back into the store; the state may have moved on by the time
// tell returns.
void BackgroundLogStore::tell(std::unique_lock<std::mutex>& lock)
{
    ++news_;
    moved_.notify_all();
    if (!changed_) return;
    lock.unlock();
    changed_();
    lock.lock();
}

// Caller holds mutex_. Only trial jobs are removed and counted as dropped. Snapshot requests stay
// queued, so the writer still answers them, with the stopped problem.
void BackgroundLogStore::stop(LogProblem problem)
{
    progress_.stopped = problem;
    progress_.waiting = LogProblem::None;
    const auto end = std::remove_if(queue_.begin(), queue_.end(), [](const Job& job) { return job.index() == 0; });
    progress_.dropped += end == queue_.end() ? 0 : static_cast<int64_t>(queue_.end() - end);
    queue_.erase(end, queue_.end());
}

// Opens the file with the lock released, so callers are not blocked; busy_ keeps flush() waiting
// meanwhile. A problem that passes() accepts is a pause: only a new problem is announced, and
// false makes writeLoop retry after kRetryMs. Any other outcome marks the file opened. Without a
// store the writing stops; with one, generation_ moves on so that reader() reconnects.
bool BackgroundLogStore::openFile(std::unique_lock<std::mutex>& lock)
{
    busy_ = true;
    lock.unlock();
    // A Qt SQL connection belongs to the thread that opened it.
    SqliteLogStore::Opened opened = SqliteLogStore::open(path_);
    lock.lock();
    busy_ = false;
    const LogProblem problem = opened.opening.problem;
    if (passes(problem)) {
        if (progress_.waiting != problem) {
            progress_.waiting = problem;
            tell(lock);
        } else {
            moved_.notify_all();
        }
        return false;
    }
    progress_.opened = true;
    progress_.opening = std::move(opened.opening);
    progress_.waiting = LogProblem::None;
    writer_ = std::move(opened.store);
    if (writer_)
        ++generation_;
    else
        stop(problem == LogProblem::None ? LogProblem::Unavailable : problem);
    tell(lock);
    return true;
}

void BackgroundLogStore::writeLoop()
{
    std::unique_lock lock(mutex_);
    Clock::time_point retryAt{};
    // Set when the file was opened again because it turned out damaged: the
    // same damage met again ends the writing rather than go round.
    bool reopenedForDamage = false;
    auto damaged = [&] {
        if (reopenedForDamage) {
            writer_.reset();
            stop(LogProblem::Damaged);
            return;
        }
        // Opened again, the file is checked, moved aside and its trials
        // copied into a new log; what waits is written there.
        reopenedForDamage = true;
        writer_.reset();
        progress_.opened = false;
    };
    for (;;) {
        const bool paused = progress_.waiting != LogProblem::None;
        // When stopping, the loop leaves at once if paused or stopped; otherwise it leaves only
        // once no trial is queued, which drains the queue at shutdown.
        if (stopping_ && (paused || progress_.stopped != LogProblem::None || !trialsQueued())) break;
        // While paused, work is due only from retryAt on.
        const bool due = !paused || Clock::now() >= retryAt;
        if (!progress_.opened) {
            if (!due) {
                // The wait ends early only for stopping_, so a newly queued job does not cut the
                // pause short before the next attempt to open.
                wake_.wait_until(lock, retryAt, [this] { return stopping_; });
                continue;
            }
            if (!openFile(lock)) retryAt = Clock::now() + std::chrono::milliseconds(kRetryMs);
            continue;
        }
        if (queue_.empty()) {
            moved_.notify_all();
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            continue;
        }
        // A read goes ahead of writes that wait out a pause.
        auto job = queue_.begin();
        // While paused, the first snapshot request is served ahead of the queue. Without one, the
        // loop sleeps until retryAt or until a request arrives, then tries the front job again.
        if (paused) {
            job = std::find_if(queue_.begin(), queue_.end(), [](const Job& j) { return j.index() == 1; });
            if (job == queue_.end()) {
                if (!due) {
                    wake_.wait_until(lock, retryAt, [this] {
                        return stopping_ ||
                               std::any_of(queue_.begin(), queue_.end(), [](const Job& j) { return j.index() == 1; });
                    });
                    continue;
                }
                job = queue_.begin();
            }
        }
        if (auto* request = std::get_if<SnapshotRequest>(&*job)) {
            // The request leaves the queue before the lock is dropped, so nothing else picks it
            // up; done runs without the lock held.
            SnapshotRequest taken = std::move(*request);
            queue_.erase(job);
            busy_ = true;
            const LogProblem stopped = progress_.stopped;
            lock.unlock();
            LogSnapshot snapshot;
            const LogProblem problem =
                writer_ ? writer_->readSnapshot(taken.exceptRun, taken.recentCount, snapshot) : stopped;
            lock.lock();
            busy_ = false;
            // On damage, the request goes back to the front and is answered once the file has been
            // reopened.
            if (problem == LogProblem::Damaged && writer_) {
                queue_.push_front(std::move(taken));
                damaged();
                tell(lock);
                continue;
            }
            lock.unlock();
            taken.done(problem, std::move(snapshot));
            lock.lock();
            moved_.notify_all();
            continue;
        }
        // Copied, so the job stays first in the queue until its save succeeds; a failed save
        // leaves it there to be tried again. writer_ is set here, because losing the writer either
        // reopens the file first or stops the store, which removes every trial.
        const LoggedTrial trial = std::get<LoggedTrial>(*job);
        busy_ = true;
        lock.unlock();
        LogProblem problem = writer_->save(trial);
        lock.lock();
        busy_ = false;
        if (problem == LogProblem::None) {
            queue_.pop_front();
            ++progress_.written;
            progress_.waiting = LogProblem::None;
            reopenedForDamage = false;
            // The trial counts from now on; the checkpoint is the writer's own business.
            busy_ = true;
            tell(lock);
            // Runs only when no trial waits and the store is not shutting down, so a checkpoint
            // never delays queued writes.
            if (!trialsQueued() && !stopping_) {
                // Idle: the main file catches up with the WAL file.
                lock.unlock();
                problem = writer_->checkpoint();
                lock.lock();
                if (problem == LogProblem::Damaged) damaged();
            }
            busy_ = false;
            moved_.notify_all();
        } else if (passes(problem)) {
            retryAt = Clock::now() + std::chrono::milliseconds(kRetryMs);
            if (progress_.waiting != problem) {
                progress_.waiting = problem;
                tell(lock);
            } else {
                moved_.notify_all();
            }
        } else if (problem == LogProblem::Damaged) {
            damaged();
            tell(lock);
        } else {
            stop(problem);
            tell(lock);
        }
    }
    moved_.notify_all();
    lock.unlock();
    // The writer is destroyed on this thread, where its connection was opened.
    writer_.reset();
}

// Returns None once the trial is queued, not once it is written. After a stop, the trial is
// refused with the stop's problem.
LogProblem BackgroundLogStore::save(const LoggedTrial& trial)
{
    {
        std::lock_guard lock(mutex_);
        if (progress_.stopped != LogProblem::None) return progress_.stopped;
        queue_.push_back(trial);
    }
    wake_.notify_one();
    return LogProblem::None;
}

// Queued even after a stop; done runs on the writing thread, without the lock held.
void BackgroundLogStore::readSnapshotInBackground(QString exceptRun, int recentCount,
                                                  std::function<void(LogProblem, LogSnapshot)> done)
{
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(SnapshotRequest{std::move(exceptRun), recentCount, std::move(done)});
    }
    wake_.notify_one();
}

// Waits until the writer is idle and then paused, stopped, or open with no trial queued. Snapshot
// requests do not hold it up, and stopping ends the wait at once.
void BackgroundLogStore::flush()
{
    std::unique_lock lock(mutex_);
    moved_.wait(lock, [this] {
        if (stopping_) return true;
        if (busy_) return false;
        if (progress_.waiting != LogProblem::None || progress_.stopped != LogProblem::None) return true;
        return progress_.opened && !trialsQueued();
    });
}

std::optional<WriteProgress> BackgroundLogStore::progress()
{
    std::lock_guard lock(mutex_);
    return progress_;
}

// Returns at once when the file is open and no trial is queued. Otherwise it waits at most ms for
// a piece of news, a stop, or the queue to drain.
void BackgroundLogStore::awaitProgress(int ms)
{
    std::unique_lock lock(mutex_);
    if (progress_.opened && !trialsQueued()) return;
    const int64_t seen = news_;
    moved_.wait_for(lock, std::chrono::milliseconds(ms),
                    [&] { return news_ != seen || stopping_ || (progress_.opened && !trialsQueued()); });
}

// generation_ 0 means no file was ever opened with a store. The problem is then taken from the
// stop, else from the pause, else it is Unavailable.
TrialLogStore* BackgroundLogStore::reader(LogProblem& problem)
{
    int64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        generation = generation_;
        if (generation == 0) {
            problem = progress_.stopped != LogProblem::None   ? progress_.stopped
                      : progress_.waiting != LogProblem::None ? progress_.waiting
                                                              : LogProblem::Unavailable;
            return nullptr;
        }
    }
    // The writing thread opened a new file in its place (the old one was
    // damaged): the reading connection follows it.
    if (!reader_ || readerGeneration_ != generation) {
        reader_.reset();
        reader_ = SqliteLogStore::connect(path_, problem);
        readerGeneration_ = generation;
        if (!reader_) return nullptr;
    }
    problem = LogProblem::None;
    return reader_.get();
}

LogProblem BackgroundLogStore::readSummaries(std::vector<TrialSummary>& out)
{
    flush();
    LogProblem problem = LogProblem::None;
    TrialLogStore* store = reader(problem);
    return store ? store->readSummaries(out) : problem;
}

LogProblem BackgroundLogStore::readAll(std::vector<LoggedTrial>& out)
{
    flush();
    LogProblem problem = LogProblem::None;
    TrialLogStore* store = reader(problem);
    return store ? store->readAll(out) : problem;
}

LogProblem BackgroundLogStore::readPages(TrialPages& pages)
{
    flush();
    LogProblem problem = LogProblem::None;
    TrialLogStore* store = reader(problem);
    return store ? store->readPages(pages) : problem;
}

std::function<LogProblem(TrialPages&)> BackgroundLogStore::readPagesElsewhere()
{
    flush();
    LogProblem problem = LogProblem::None;
    // When no file is open, the returned function only reports that problem.
    if (!reader(problem)) return [problem](TrialPages&) { return problem; };
    // A connection belongs to the thread that opens it: the reading thread opens its own.
    return [path = path_](TrialPages& pages) {
        LogProblem problem = LogProblem::None;
        const std::unique_ptr<SqliteLogStore> store = SqliteLogStore::connect(path, problem);
        return store ? store->readPages(pages) : problem;
    };
}

LogProblem BackgroundLogStore::readRecent(int count, std::vector<LoggedTrial>& out)
{
    flush();
    LogProblem problem = LogProblem::None;
    TrialLogStore* store = reader(problem);
    return store ? store->readRecent(count, out) : problem;
}

LogProblem BackgroundLogStore::deleteAll()
{
    flush();
    LogProblem problem = LogProblem::None;
    TrialLogStore* store = reader(problem);
    return store ? store->deleteAll() : problem;
}

// No flush here, so trials still queued are not waited for.
LogProblem BackgroundLogStore::readSnapshot(const QString& exceptRun, int recentCount, LogSnapshot& out)
{
    LogProblem problem = LogProblem::None;
    TrialLogStore* store = reader(problem);
    return store ? store->readSnapshot(exceptRun, recentCount, out) : problem;
}

LogProblem BackgroundLogStore::lastRowId(const QString& exceptRun, int64_t& out)
{
    LogProblem problem = LogProblem::None;
    TrialLogStore* store = reader(problem);
    return store ? store->lastRowId(exceptRun, out) : problem;
}

// Uses reader_ directly, without going through reader(), so an earlier read must already have
// connected it.
LogProblem BackgroundLogStore::saveSession(const PracticeSummary& session)
{
    return reader_->saveSession(session);
}

LogProblem BackgroundLogStore::lastSession(TrialKind kind, std::optional<PracticeSummary>& out)
{
    return reader_->lastSession(kind, out);
}

} // namespace hn::training
