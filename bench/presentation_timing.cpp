// bench_presentation [--trials N]: how exactly the real program shows its
// items on time.
//
// The game runs with its real windows on Qt's offscreen platform and its real
// event loop and timers. Each trial presses the start button and records, on
// a monotonic clock:
//   - every tick of the presentation timer;
//   - every change the player sees (the digits hidden; each picture or word
//     shown; the end of the presentation), at the moment the model changes;
//   - the end of the next paint of the board after each such change.
// A tick n is due n intervals after the click (50 ms in number mode, the
// display time otherwise). The error of a change is its time after the click
// less the due time of its tick. Drift is how much the error grows from the
// first tick of a trial to its last (a least-squares line through the ticks'
// errors), so a timer that schedules each tick from the previous one, and so
// piles up its lateness, shows here even when each single tick looks fine.
//
// The same trials run, interleaved so that all see the same load on the
// machine, with Qt's default coarse timers as the baseline, and with Qt's
// precise timer, which the program's timer driver improves on.

#include "bench/bench_common.h"
#include "bench/bench_program.h"

#include "forms/player.h"
#include "platform/services/qt_timers.h"
#include "platform/controls/units.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <random>

namespace {

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

enum class Mode { Number, Picture, Word };

struct Config {
    Mode mode;
    int k;
    int t;
    std::string name;
    // Ticks come every 50 ms in number mode, every t ms otherwise.
    int interval() const { return mode == Mode::Number ? 50 : t; }
    // Number mode hides the digits (and opens the answer) at one tick; the
    // other modes show an item at ticks 1 to k and end at tick k + 1.
    std::vector<int> changeTicks() const
    {
        if (mode == Mode::Number) return {(t + 49) / 50};
        std::vector<int> ticks;
        for (int n = 1; n <= k + 1; ++n)
            ticks.push_back(n);
        return ticks;
    }
};

struct Change {
    int tick;
    int64_t at;
    int64_t paintEnd = -1;
};

struct Trial {
    int64_t click = 0;
    int64_t clickHandled = 0;
    std::vector<int64_t> ticks;
    std::vector<Change> changes;
    bool ended = false;
    bool timedOut = false;
};

// Listens to the model and to the board's widget without taking anything
// away from the binding: the model's observers and the timer's event are
// wrapped, and the paint of the board is timed around the widget's own.
class Recorder : public QObject {
public:
    Recorder(bench::Program& program) : f_(program.f())
    {
        hn::MainWindow& f = f_;
        auto tick = f.tmr1.Timer;
        f.tmr1.Timer = [this, tick] {
            trial.ticks.push_back(nowNs());
            inTick_ = true;
            if (tick) tick();
            inTick_ = false;
        };
        for (int i = 0; i < f.lblSu.size(); ++i)
            watch(f.lblSu[i]);
        watch(f.img0);
        watch(f.lbl0);
        watch(f.lblMsg1);
        board_ = program.drawnBy(f.img0);
        board_->installEventFilter(this);
    }

    Trial trial;
    std::function<void()> done;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != board_ || e->type() != QEvent::Paint) return false;
        bool waiting = false;
        for (const Change& c : trial.changes)
            waiting = waiting || c.paintEnd < 0;
        if (!waiting) return false;
        // The widget paints inside this call; the filter only reads the clock around it.
        static_cast<QObject*>(board_)->event(e);
        const int64_t painted = nowNs();
        for (Change& c : trial.changes)
            if (c.paintEnd < 0) c.paintEnd = painted;
        if (trial.ended && done) done();
        return true;
    }

private:
    void watch(hn::Control& c)
    {
        auto previous = c.observer;
        c.observer = [this, &c, previous](hn::Prop p) {
            noteChange(c, p);
            if (previous) previous(p);
        };
    }

    void noteChange(const hn::Control& c, hn::Prop p)
    {
        // Only what a tick changes counts; the start click's own changes are the reference.
        if (!inTick_) return;
        if (p != hn::Prop::Visible && !c.visible()) return;
        const int tick = static_cast<int>(trial.ticks.size());
        if (trial.changes.empty() || trial.changes.back().tick != tick) trial.changes.push_back({tick, nowNs()});
        if (&c == &f_.lblMsg1 && p == hn::Prop::Visible && c.visible()) trial.ended = true;
    }

    hn::MainWindow& f_;
    QWidget* board_ = nullptr;
    bool inTick_ = false;
};

struct Samples {
    std::vector<double> error; // |error| of each visible change, ms
    std::vector<double> paint; // model change to the end of the board's paint, ms
    std::vector<double> drift; // per trial, ms
    std::vector<double> tick;  // |error| of every tick, ms
    std::vector<double> click; // the start click's own handling, ms
    int unpainted = 0;
    int misplaced = 0; // a change at a tick other than the expected ones
    int timedOut = 0;
};

void analyse(const Config& config, const Trial& trial, Samples& s)
{
    const double interval = config.interval();
    const double ns = 1e6;
    if (trial.timedOut) ++s.timedOut;
    s.click.push_back((trial.clickHandled - trial.click) / ns);
    const std::vector<int> expected = config.changeTicks();
    std::vector<int> seen;
    for (const Change& c : trial.changes) {
        seen.push_back(c.tick);
        s.error.push_back(std::abs((c.at - trial.click) / ns - c.tick * interval));
        if (c.paintEnd < 0)
            ++s.unpainted;
        else
            s.paint.push_back((c.paintEnd - c.at) / ns);
    }
    if (seen != expected) ++s.misplaced;
    // Least-squares slope of the tick errors against the tick number, over the trial.
    const size_t n = trial.ticks.size();
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i + 1);
        const double y = (trial.ticks[i] - trial.click) / ns - x * interval;
        s.tick.push_back(std::abs(y));
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    if (n >= 2) {
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        s.drift.push_back(slope * static_cast<double>(n - 1));
    }
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

Trial runTrial(bench::Program& program, Recorder& recorder, const Config& config)
{
    recorder.trial = Trial{};
    QEventLoop loop;
    recorder.done = [&loop] { loop.quit(); };
    // Only a guard against a presentation that never ends; it is far off and
    // coarse, so it does not wake the loop near the ticks.
    QTimer guard;
    guard.setSingleShot(true);
    guard.setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        recorder.trial.timedOut = true;
        loop.quit();
    });
    const auto ticks = config.changeTicks();
    guard.start(ticks.back() * config.interval() + 3000);
    recorder.trial.click = nowNs();
    {
        // As the button's adapter does for a real click: the ticks count
        // from the click, not from the end of its handling.
        const hn::ui::InputMoment moment;
        hn::player::click(program.f().cmdStart);
    }
    recorder.trial.clickHandled = nowNs();
    loop.exec();
    recorder.done = nullptr;
    return recorder.trial;
}

void setUp(bench::Program& program, const Config& config)
{
    hn::MainWindow& f = program.f();
    const int option = config.mode == Mode::Number ? 2 : config.mode == Mode::Picture ? 1 : 0;
    hn::player::click(f.opt2[option]);
    hn::player::drag(f.hsclKosu, config.k);
    hn::player::drag(f.hsclTime, config.t);
}

std::string triple(const std::vector<double>& v)
{
    return bench::format("%.2f / %.2f / %.2f", bench::median(v), bench::percentile(v, 99), bench::maximum(v));
}

std::string driftText(const std::vector<double>& v)
{
    std::vector<double> magnitude;
    for (double d : v)
        magnitude.push_back(std::abs(d));
    return bench::format("%+.2f / %.2f", bench::median(v), bench::maximum(magnitude));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int trials = 30;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--trials") == 0) trials = std::max(1, std::atoi(argv[i + 1]));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    hn::ui::installFonts();

    hn::ui::QtTimerService exact(hn::ui::TickSource::Exact);
    hn::ui::QtTimerService coarse(hn::ui::TickSource::QtCoarse);
    hn::ui::QtTimerService qtPrecise(hn::ui::TickSource::QtPrecise);
    bench::Program program(exact);
    Recorder recorder(program);
    wait(300); // the first paint of the window

    const std::vector<Config> configs = {
        {Mode::Number, 9, 100, "number t=100"},   {Mode::Number, 9, 130, "number t=130"},
        {Mode::Number, 9, 1000, "number t=1000"}, {Mode::Picture, 9, 200, "picture k=9 t=200"},
        {Mode::Word, 9, 200, "word k=9 t=200"},
    };
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(40, 140);
    constexpr int kWarmUp = 2;
    hn::ui::QtTimerService* services[] = {&exact, &coarse, &qtPrecise};
    const char* names[] = {"program", "coarse", "qt precise"};
    constexpr int kKinds = 3;

    for (const Config& config : configs) {
        setUp(program, config);
        Samples samples[kKinds];
        for (int i = 0; i < kWarmUp + trials; ++i) {
            // The timers take turns, so that all meet the same load.
            for (int kind = 0; kind < kKinds; ++kind) {
                program.game().windows.desktop.timers = services[kind];
                wait(pause(random));
                const Trial trial = runTrial(program, recorder, config);
                if (i >= kWarmUp) analyse(config, trial, samples[kind]);
            }
        }
        program.game().windows.desktop.timers = &exact;
        for (int kind = 0; kind < kKinds; ++kind) {
            const Samples& s = samples[kind];
            std::fprintf(stderr, "%-18s %-10s changes %zu, ticks %zu, unpainted %d, misplaced %d, timed out %d\n",
                         config.name.c_str(), names[kind], s.error.size(), s.tick.size(), s.unpainted, s.misplaced,
                         s.timedOut);
            std::fprintf(stderr, "%-18s %-10s shown %s, every tick %s, drift %s, painted %s, click handled %s ms\n",
                         config.name.c_str(), names[kind], triple(s.error).c_str(), triple(s.tick).c_str(),
                         driftText(s.drift).c_str(), triple(s.paint).c_str(), triple(s.click).c_str());
        }
        const Samples& p = samples[0];
        const Samples& c = samples[1];
        const Samples& q = samples[2];
        const double coarseP99 = bench::percentile(c.error, 99);
        bench::row("shown on time, " + config.name + " (error ms, median / p99 / max)", triple(p.error),
                   "median <= 0.2, p99 <= 1", triple(c.error), bench::ratio(bench::percentile(p.error, 99), coarseP99));
        bench::row("  the same with Qt's precise timer", triple(q.error), "median <= 0.2, p99 <= 1", triple(c.error),
                   bench::ratio(bench::percentile(q.error, 99), coarseP99));
        bench::row("drift over a trial, " + config.name + " (ms, median / max)", driftText(p.drift), "no growth",
                   driftText(c.drift), "-");
        bench::row("model change to painted, " + config.name + " (ms, median / p99 / max)", triple(p.paint),
                   p.unpainted ? bench::format("next paint (%d missed)", p.unpainted) : "next paint", triple(c.paint),
                   "-");
    }
    return 0;
}
