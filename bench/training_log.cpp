// bench_training_log [--trials N] [--writes N] [--opens N] [--export-only]:
// what the training log costs the program.
//
//   - one write: what one trial's save costs the thread that scores (the GUI
//     thread), into a log that already holds N trials, median / p99 / max; the
//     program hands the write to a thread of its own, and the baseline is the
//     same write done on the spot;
//   - reading the log when the program starts, on the writing thread: what
//     the window needs of N trials (their summaries and the latest rows);
//   - the log window: from the request to the end of its first paint, with
//     N trials in the log read at the start, on Qt's offscreen platform;
//   - one scoring while the window is open: what it costs the GUI thread, from
//     the game's announcement of the score to the end of the window's
//     repaint, counting the events the thread handles and not its waits for
//     the writing thread; the rows below give the same as the thread's
//     processor time, the scorings during which the kernel gave its
//     processor away, and the wall time from the announcement to the
//     repaint; the baseline is reading the log again and redrawing, as the
//     window once did for every new trial;
//   - the resident memory with the window open, against the same with an
//     empty log, measured first;
//   - the export of the whole log as CSV, from the request to the file
//     written; the program's processor time meanwhile, the longest the GUI
//     thread was held (and how much of that it ran itself), and the most the
//     resident memory grew;
//   - the bytes on disk per trial, the file and its WAL file together.
//
// The log is the benchmarks' long log (bench/log_fill.h), its last day just
// before the scorings. With --export-only only the export's rows and the
// bytes per trial are measured, for a long log in a short run.

#include "bench/bench_common.h"
#include "bench/log_fill.h"

#include "forms/virtual_clock.h"
#include "game/game.h"
#include "model/common_services.h"
#include "model/wiring.h"
#include "platform/log_window/training_log_window.h"
#include "training_log/background_log_store.h"
#include "training_log/sqlite_log_store.h"
#include "training_log/trial_log.h"
#include "training_log/trial_tally.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <atomic>
#include <cstring>
#include <ctime>
#include <malloc.h>
#include <sys/resource.h>
#include <random>

namespace {

using namespace hn::training;

// The day's date the game stamps on each trial, set by the benchmark.
class BenchWallClock : public hn::WallClock {
public:
    int64_t now = 0;
    int64_t nowUtcMs() const override { return now; }
};

using bench::sampleTrial;

// Processor time in milliseconds: CLOCK_THREAD_CPUTIME_ID for the calling
// thread, CLOCK_PROCESS_CPUTIME_ID for all the program's threads.
double cpuMs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The processor time this thread has had, in nanoseconds.
long long threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1'000'000'000LL + ts.tv_nsec;
}

// How often the kernel has taken the processor from this thread while it could run.
long preemptions()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

// Times every event the GUI thread handles while `timing` is on, the
// outermost delivery only, so that what the thread did is summed and the
// moments its loop waited for another thread are not: as wall time, which
// takes in the moments other programs had the processor, and as the
// thread's own processor time, which does not.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool timing = false;
    qint64 busyNs = 0;
    long long cpuNs = 0;
    long preempted = 0; // times the kernel gave the thread's processor to another thread meanwhile

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (!timing || inside_) return QApplication::notify(receiver, event);
        inside_ = true;
        QElapsedTimer timer;
        timer.start();
        const long long cpuBefore = threadCpuNs();
        const long preemptedBefore = preemptions();
        const bool done = QApplication::notify(receiver, event);
        busyNs += timer.nsecsElapsed();
        cpuNs += threadCpuNs() - cpuBefore;
        preempted += preemptions() - preemptedBefore;
        inside_ = false;
        return done;
    }

private:
    bool inside_ = false;
};

std::string triple(const std::vector<double>& v)
{
    return bench::format("%.3f / %.3f / %.3f", bench::median(v), bench::percentile(v, 99), bench::maximum(v));
}

} // namespace

int main(int argc, char** argv)
{
    int trials = 100'000, writes = 2000, opens = 9;
    bool exportOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--export-only")) exportOnly = true;
        if (i + 1 == argc) break;
        if (!std::strcmp(argv[i], "--trials")) trials = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--writes")) writes = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--opens")) opens = std::atoi(argv[i + 1]);
    }
    TimedApplication app(argc, argv);
    QTemporaryDir dir;
    struct Painted : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint) seen = true;
            return false;
        }
    };
    // Opens a window as the program does and returns once it has painted.
    const auto openAndPaint = [](hn::ui::TrainingLogWindow& window) {
        Painted painted;
        window.installEventFilter(&painted);
        window.refresh();
        window.show();
        while (!painted.seen)
            QApplication::processEvents();
        window.removeEventFilter(&painted);
    };
    const int64_t lastDay = bench::dayAfterLog(trials);
    hn::VirtualClock clock;
    hn::CommonServices common;
    BenchWallClock wall;
    wall.now = lastDay;
    hn::Services services = common.services(clock);
    services.wallClock = &wall;
    hn::Game game(services, hn::wiring());
    hn::ui::TrainingLogWindow::Sources sources;
    sources.nowUtcMs = [&] { return wall.now; };
    sources.zone = QTimeZone(QByteArray("Asia/Tokyo"));

    // The resident memory with the window open on an empty log, before the
    // long log is made: the figure to hold the long log's against.
    long emptyKiB = 0;
    if (!exportOnly) {
        const QString emptyPath = dir.filePath(QStringLiteral("empty.sqlite3"));
        TrainingLog empty(game);
        empty.attach(std::make_unique<BackgroundLogStore>(emptyPath, [] {}));
        static_cast<BackgroundLogStore*>(empty.store())->flush();
        empty.catchUp();
        hn::ui::TrainingLogWindow::Sources emptySources = sources;
        emptySources.log = &empty;
        hn::ui::TrainingLogWindow window(emptySources);
        openAndPaint(window);
        malloc_trim(0);
        emptyKiB = bench::residentKiB();
    }

    const QString path = dir.filePath(QStringLiteral("training-log.sqlite3"));
    const double migrationMs = bench::fillLog(path, trials);
    bench::row(bench::format("training log: the sums worked out as an older log is brought up to date, %dk trials (s)",
                             trials / 1000),
               bench::format("%.2f", migrationMs / 1e3), "once", "-", "-");
    const auto onDisk = [&path] { return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size(); };
    const double bytesPerTrial = static_cast<double>(onDisk()) / trials;

    TrainingLog log(game);
    // As in the program: the writing thread's news reaches the log on this thread.
    const auto attach = [&log, &path] {
        log.attach(std::make_unique<BackgroundLogStore>(path, [&log] {
            QMetaObject::invokeMethod(
                qApp, [&log] { log.update(); }, Qt::QueuedConnection);
        }));
        static_cast<BackgroundLogStore*>(log.store())->flush();
    };
    // The export as the window starts it, with its dialog: the GUI thread
    // turns a timer every 5 ms meanwhile, and the longest wait between its
    // turns is how long an event could have been held; the resident memory
    // is looked at on each turn. Then the bytes on disk per trial, as filled.
    const auto exportRows = [&](hn::ui::TrainingLogWindow& window) {
        const QString exported = dir.filePath(QStringLiteral("export.csv"));
        QElapsedTimer exportTimer;
        exportTimer.start();
        const double cpuBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
        window.startExport(*log.store(), exported, ExportFormat::Csv);
        const long startKiB = bench::residentKiB();
        long mostKiB = startKiB;
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        double longestHeld = 0;
        // The loop waits for events as the program's does, rather than
        // spinning and taking a core from the export.
        QEventLoop loop;
        QTimer turns;
        turns.setTimerType(Qt::PreciseTimer);
        // Of the longest wait, how long the GUI thread itself ran: the rest
        // it waited for a core, on a machine busy with other work.
        double heldRunning = 0;
        double cpuAtTurn = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        QObject::connect(&turns, &QTimer::timeout, [&] {
            const double held = sinceTurn.nsecsElapsed() / 1e6, cpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            if (held > longestHeld) {
                longestHeld = held;
                heldRunning = cpu - cpuAtTurn;
            }
            if (held > 20)
                std::fprintf(stderr, "export: the GUI thread held %.1f ms (running %.1f ms) at %.0f ms\n", held,
                             cpu - cpuAtTurn, exportTimer.nsecsElapsed() / 1e6);
            mostKiB = std::max(mostKiB, bench::residentKiB());
            sinceTurn.start();
            cpuAtTurn = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            if (!window.exporting()) loop.quit();
        });
        turns.start(5);
        loop.exec();
        const double exportMs = exportTimer.nsecsElapsed() / 1e6,
                     exportCpuMs = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
        std::fprintf(stderr, "export: %.0f ms, %lld bytes, the GUI thread held at most %.1f ms\n", exportMs,
                     static_cast<long long>(QFileInfo(exported).size()), longestHeld);
        bench::row(bench::format("training log: export as CSV, %dk trials (ms)", trials / 1000),
                   bench::format("%.0f", exportMs), "<= 3000", "-", "-");
        bench::row("  the program's processor time meanwhile, all threads (ms)", bench::format("%.0f", exportCpuMs),
                   "-", "-", "-");
        bench::row("  the GUI thread held meanwhile, at most (ms)", bench::format("%.1f", longestHeld), "<= 50", "-",
                   "-");
        bench::row("    of which it ran (ms)", bench::format("%.1f", heldRunning), "-", "-", "-");
        bench::row("  resident growth meanwhile, at most (MiB)", bench::format("%.1f", (mostKiB - startKiB) / 1024.0),
                   "flat", "-", "-");
        bench::row(bench::format("training log: bytes on disk per trial, %dk trials", trials / 1000),
                   bench::format("%.0f", bytesPerTrial), "<= 222", "-", "-");
    };
    if (exportOnly) {
        attach();
        sources.log = &log;
        hn::ui::TrainingLogWindow window(sources);
        openAndPaint(window);
        exportRows(window);
        return 0;
    }

    auto opened = SqliteLogStore::open(path);
    if (!opened.store) {
        std::fprintf(stderr, "cannot open the log\n");
        return 1;
    }

    // One write, as the scoring does it: first on the spot, then handed to
    // the writing thread as the program does. A trial is scored every half
    // second or so at the quickest; the pause lets each write finish, as it
    // would in play.
    auto timeWrites = [&](TrialLogStore& store, const QString& run) {
        std::vector<double> ms;
        std::mt19937 random(11);
        for (int i = 0; i < writes; ++i) {
            LoggedTrial t = sampleTrial(random, i, lastDay + i * 1000LL);
            t.runId = run;
            QElapsedTimer timer;
            timer.start();
            store.save(t);
            ms.push_back(timer.nsecsElapsed() / 1e6);
            QThread::usleep(2000);
        }
        return ms;
    };
    const std::vector<double> direct = timeWrites(*opened.store, QStringLiteral("direct"));
    opened.store.reset();
    attach();
    const std::vector<double> queued = timeWrites(*log.store(), QStringLiteral("queued"));
    std::fprintf(stderr, "writes into %d trials: on the spot %s ms, handed over %s ms\n", trials,
                 triple(direct).c_str(), triple(queued).c_str());
    bench::row(bench::format("training log: one write, %dk trials in the log (ms, median / p99 / max)", trials / 1000),
               triple(queued), "p99 <= 1", triple(direct) + " on the spot",
               bench::format("%.2f", bench::percentile(queued, 99) / bench::percentile(direct, 99)));

    // The read at the start, as the program hands it to the writing thread.
    std::vector<double> readMs;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        std::atomic<bool> done{false};
        LogSnapshot read;
        static_cast<BackgroundLogStore*>(log.store())
            ->readSnapshotInBackground(log.runId(), TrainingLog::kRecentTrials, [&](LogProblem, LogSnapshot snapshot) {
                // As the program does, on the writing thread.
                TrialTally::fold(snapshot, sources.zone);
                read = std::move(snapshot);
                done = true;
            });
        while (!done)
            QThread::usleep(100);
        readMs.push_back(timer.nsecsElapsed() / 1e6);
        // The program reads once at the start; the last read is the one kept,
        // so that the figures the log holds lie where one read puts them
        // rather than among the leftovers of the reads after it.
        if (i == 4) log.snapshotRead(LogProblem::None, std::move(read));
    }
    bench::row(bench::format("training log: read at start on the writing thread, %dk trials (ms, median / max)",
                             trials / 1000),
               bench::format("%.1f / %.1f", bench::median(readMs), bench::maximum(readMs)), "off the GUI thread", "-",
               "-");

    auto paintNow = [](QWidget& window, Painted& painted) {
        painted.seen = false;
        window.update();
        while (!painted.seen)
            QApplication::processEvents();
    };
    sources.log = &log;
    // The writes above went in as the day's first trials; the scorings follow them on the same day.
    wall.now = lastDay + writes * 1000LL;

    // The window, from the request to its first paint.
    std::vector<double> openMs;
    for (int i = 0; i < opens; ++i) {
        QElapsedTimer timer;
        timer.start();
        hn::ui::TrainingLogWindow window(sources);
        openAndPaint(window);
        openMs.push_back(timer.nsecsElapsed() / 1e6);
        std::fprintf(stderr, "window open %d: %.1f ms\n", i + 1, openMs.back());
    }
    bench::row(bench::format("training log window to first paint, %dk trials (ms, median / max)", trials / 1000),
               bench::format("%.1f / %.1f", bench::median(openMs), bench::maximum(openMs)), "<= 150", "-", "-");

    // One scoring with the window open: the log hears the game's announcement
    // and queues the write; once the writing thread has written it, the log
    // adds the trial to its sums and the window redraws and paints. The
    // baseline re-reads the log before the same redraw.
    hn::ui::TrainingLogWindow window(sources);
    Painted painted;
    window.installEventFilter(&painted);
    window.refresh();
    window.show();
    paintNow(window, painted);
    // Heap pages freed by the reads above go back first, as the program hands
    // them back after each scoring; the empty log's figure was taken the same way.
    malloc_trim(0);
    const long openKiB = bench::residentKiB();
    // As the program does: the news of a scoring queue one redraw for the loop's next turn.
    bool redrawQueued = false;
    log.changed = [&] {
        if (redrawQueued) return;
        redrawQueued = true;
        QTimer::singleShot(0, &window, [&] {
            redrawQueued = false;
            window.redraw();
        });
    };
    std::vector<double> scoringMs, cpuMs, wallMs, rereadMs;
    int scoringsPreempted = 0;
    const int scorings = std::max(10, std::min(writes, 200));
    std::mt19937 random(13);
    for (int i = 0; i < scorings; ++i) {
        const LoggedTrial t = sampleTrial(random, i, 0);
        hn::ScoredTrial scored = t;
        scored.trial = 100'000 + i;
        scored.peekMs = 0;
        wall.now += 20'000;
        app.busyNs = 0;
        app.cpuNs = 0;
        app.preempted = 0;
        app.timing = true;
        QElapsedTimer timer;
        timer.start();
        const long long cpuStart = threadCpuNs();
        const long preemptedBefore = preemptions();
        for (const auto& listener : game.events.trialScored)
            listener(scored);
        const double handled = timer.nsecsElapsed() / 1e6;
        const double handledCpu = (threadCpuNs() - cpuStart) / 1e6;
        const long handledPreempted = preemptions() - preemptedBefore;
        // The trial counts once it is written, on its own thread; the window
        // then redraws and repaints what changed, on the loop's next turns
        // (an item view lays out its rows on a turn of its own).
        while (!log.unsaved().empty())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        for (int turn = 0; turn < 4; ++turn)
            QApplication::processEvents();
        app.timing = false;
        const long preempted = handledPreempted + app.preempted;
        scoringsPreempted += preempted > 0 ? 1 : 0;
        scoringMs.push_back(handled + app.busyNs / 1e6);
        cpuMs.push_back(handledCpu + app.cpuNs / 1e6);
        wallMs.push_back(timer.nsecsElapsed() / 1e6);
        std::fprintf(stderr,
                     "scoring %d: handled %.2f ms, GUI thread %.2f ms (processor %.2f ms, taken away %ld times), "
                     "painted after %.2f ms\n",
                     i, handled, scoringMs.back(), cpuMs.back(), preempted, wallMs.back());
        QThread::usleep(2000);

        timer.start();
        LogSnapshot snapshot;
        log.store()->readSnapshot(QString(), TrainingLog::kRecentTrials, snapshot);
        TrialTally tally(TrainingCalendar(sources.zone));
        LogSummaries reread;
        reread.setOthers(std::move(snapshot));
        tally.follow(reread);
        tally.overview(lastDay);
        window.redraw();
        QApplication::processEvents();
        QApplication::processEvents();
        rereadMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    bench::row(bench::format("training log: a scoring with the window open, %dk trials, GUI thread to painted "
                             "(ms, median / p99 / max)",
                             trials / 1000),
               triple(scoringMs), "p99 <= 8", triple(rereadMs) + " re-read",
               bench::format("%.2f", bench::percentile(scoringMs, 99) / bench::percentile(rereadMs, 99)));
    bench::row("  the GUI thread's own processor time for it (ms, median / p99 / max)", triple(cpuMs), "-", "-",
               "-");
    bench::row("  scorings during which the kernel gave the GUI thread's processor to another thread as it worked",
               bench::format("%d of %zu", scoringsPreempted, scoringMs.size()), "-", "-", "-");
    bench::row("  from the announcement to painted, the wait for the writing thread included (ms, median / p99 / max)",
               triple(wallMs), "-", "-", "-");

    bench::row(bench::format("training log: resident with the window open, %dk trials (MiB)", trials / 1000),
               bench::format("%.1f", openKiB / 1024.0),
               bench::format("<= %.1f (1.2 x empty + 10)", (1.2 * emptyKiB + 10 * 1024) / 1024.0),
               bench::format("%.1f empty log", emptyKiB / 1024.0),
               bench::format("%.2f", static_cast<double>(openKiB) / emptyKiB));

    exportRows(window);
    return 0;
}
