// bench_startup --program PATH --floor PATH --probe PATH [--runs N]
// [--log-trials N]: how fast the game puts its main window on screen and how
// much memory it then holds, against two floors: a Qt Widgets program that
// only shows an empty window, and the same window showing one Japanese label.
//
// Each run starts the program on Qt's offscreen platform with the probe
// (bench/startup_probe.cpp) preloaded. The time runs from just before the
// process is spawned to the end of its first window's first paint, both read
// from the same monotonic clock. The game and the floor take turns, so that
// both meet the same load and the same warm caches; the first run of each is
// a warm-up and not counted. Figures are medians.
//
// The game runs with data and settings folders of its own (XDG_DATA_HOME,
// XDG_CONFIG_HOME), so that no log or remembered setting of the machine's
// user counts: its training log is empty (the first run makes it). With
// --log-trials N it also runs, in the same turns, with a log that already
// holds N trials (the benchmarks' long log, bench/log_fill.h), which must
// not hold up the first frame.

#include "bench/bench_common.h"
#include "bench/log_fill.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    bool ok = false;
    double paintMs = 0;
    double applicationMs = 0; // from the spawn to the program's QApplication
    double residentMiB = 0;
};

Run runOnce(const std::string& program, const std::string& probe, std::string argument = {},
            const std::vector<std::string>& moreEnv = {})
{
    char outPath[] = "/tmp/hn-startup-XXXXXX";
    const int fd = mkstemp(outPath);
    if (fd < 0) return {};
    close(fd);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("LD_PRELOAD=", 0) == 0 || v.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            v.rfind("HN_STARTUP_PROBE_OUT=", 0) == 0 || v.rfind("XDG_DATA_HOME=", 0) == 0 ||
            v.rfind("XDG_CONFIG_HOME=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.insert(env.end(), moreEnv.begin(), moreEnv.end());
    env.push_back("LD_PRELOAD=" + probe);
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back(std::string("HN_STARTUP_PROBE_OUT=") + outPath);
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), argument.empty() ? nullptr : argument.data(), nullptr};

    // The program's own output would only clutter the table.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const long long started = bench::monotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
        unlink(outPath);
        return {};
    }
    // A program that never paints is stopped after a generous wait.
    int status = 0;
    for (int waited = 0;; waited += 10) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (waited > 30000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(10000);
    }
    Run run;
    std::ifstream in(outPath);
    long long painted = 0, application = 0;
    long kib = 0;
    if (in >> painted >> kib >> application) {
        run.ok = true;
        run.paintMs = (painted - started) / 1e6;
        run.applicationMs = (application - started) / 1e6;
        run.residentMiB = kib / 1024.0;
    } else {
        std::fprintf(stderr, "%s reported no first paint\n", program.c_str());
    }
    unlink(outPath);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    std::string program, floor, probe;
    int runs = 9, logTrials = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--program")
            program = argv[i + 1];
        else if (key == "--floor")
            floor = argv[i + 1];
        else if (key == "--probe")
            probe = argv[i + 1];
        else if (key == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (key == "--log-trials")
            logTrials = std::max(0, std::atoi(argv[i + 1]));
    }
    if (program.empty() || floor.empty() || probe.empty()) {
        std::fprintf(stderr, "usage: bench_startup --program PATH --floor PATH --probe PATH [--runs N] "
                             "[--log-trials N]\n");
        return 2;
    }

    // Qt SQL, which fills the long log, wants an application for its driver.
    QCoreApplication application(argc, argv);
    QTemporaryDir homes;
    const auto folder = [&homes](const char* name) {
        const QString path = homes.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        return path.toStdString();
    };
    const std::string config = folder("config"), emptyData = folder("empty-log"), longData = folder("long-log");
    const auto homeOf = [&config](const std::string& data) {
        return std::vector<std::string>{"XDG_DATA_HOME=" + data, "XDG_CONFIG_HOME=" + config};
    };
    if (logTrials > 0) {
        std::fprintf(stderr, "filling a log of %d trials ...\n", logTrials);
        // Where the program looks for its log (ui::defaultLogPath).
        bench::fillLog(QString::fromStdString(longData) + QStringLiteral("/hoshinagi/training-log.sqlite3"), logTrials);
    }

    std::vector<double> gameMs, gameMiB, gameAppMs, floorMs, floorMiB, floorAppMs, labelMs, longMs;
    for (int i = 0; i <= runs; ++i) {
        const Run f = runOnce(floor, probe);
        const Run l = runOnce(floor, probe, "label");
        const Run g = runOnce(program, probe, {}, homeOf(emptyData));
        const Run lg = logTrials > 0 ? runOnce(program, probe, {}, homeOf(longData)) : Run{};
        std::fprintf(stderr,
                     "start-up run %d: game %.1f ms (QApplication at %.1f) %.1f MiB, floor %.1f ms (%.1f) %.1f MiB, "
                     "label floor %.1f ms, game with the long log %.1f ms\n",
                     i, g.paintMs, g.applicationMs, g.residentMiB, f.paintMs, f.applicationMs, f.residentMiB, l.paintMs,
                     lg.paintMs);
        if (i == 0) continue;
        if (lg.ok) longMs.push_back(lg.paintMs);
        if (l.ok) labelMs.push_back(l.paintMs);
        if (g.ok) gameMs.push_back(g.paintMs), gameMiB.push_back(g.residentMiB), gameAppMs.push_back(g.applicationMs);
        if (f.ok)
            floorMs.push_back(f.paintMs), floorMiB.push_back(f.residentMiB), floorAppMs.push_back(f.applicationMs);
    }
    if (gameMs.empty() || floorMs.empty() || labelMs.empty()) {
        std::fprintf(stderr, "start-up: no usable run\n");
        return 1;
    }
    const double ms = bench::median(gameMs), floorMsMedian = bench::median(floorMs);
    const double mib = bench::median(gameMiB), floorMiBMedian = bench::median(floorMiB);
    const double labelMsMedian = bench::median(labelMs);
    bench::row(bench::format("start to first paint, empty log (ms, median of %zu)", gameMs.size()),
               bench::format("%.1f", ms), bench::format("<= %.1f (1.3 x label floor)", 1.3 * labelMsMedian),
               bench::format("%.1f label floor", labelMsMedian), bench::ratio(ms, labelMsMedian));
    if (!longMs.empty()) {
        const double longMsMedian = bench::median(longMs);
        bench::row(
            bench::format("start to first paint, %dk-trial log (ms, median of %zu)", logTrials / 1000, longMs.size()),
            bench::format("%.1f", longMsMedian),
            bench::format("ratio <= %s (the empty log's)", bench::ratio(ms, labelMsMedian).c_str()),
            bench::format("%.1f label floor", labelMsMedian), bench::ratio(longMsMedian, labelMsMedian));
    }
    bench::row("  against the empty window", bench::format("%.1f", ms), "-",
               bench::format("%.1f empty floor", floorMsMedian), bench::ratio(ms, floorMsMedian));
    const double appMs = bench::median(gameAppMs), floorAppMsMedian = bench::median(floorAppMs);
    bench::row("  of which up to the QApplication (loading, ms)", bench::format("%.1f", appMs), "-",
               bench::format("%.1f floor", floorAppMsMedian), bench::ratio(appMs, floorAppMsMedian));
    bench::row(bench::format("resident after start-up (MiB, median of %zu)", gameMiB.size()),
               bench::format("%.1f", mib), bench::format("<= %.1f (1.2 x floor + 15)", 1.2 * floorMiBMedian + 15),
               bench::format("%.1f floor", floorMiBMedian), bench::ratio(mib, floorMiBMedian));
    return 0;
}
