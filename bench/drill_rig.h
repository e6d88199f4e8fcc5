#pragma once
// The flash-arithmetic drill in its real window on Qt's offscreen platform,
// with the program's own frame clock, for the benchmarks that time it.

#include "bench/bench_program.h"

#include "drills/flash_drill.h"
#include "platform/drills/drill_window.h"
#include "platform/drills/screen_frame_clock.h"
#include "platform/services/qt_timers.h"

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace bench {

// Turns the event loop until `done` says so, `limitMs` at most.
inline void waitUntil(const std::function<bool()>& done, int limitMs)
{
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// The settings timed: a quick drill whose numbers last a few frames, and a
// slow one that leaves the timer long waits between numbers.
struct DrillSetting {
    hn::DrillSettings settings;
    const char* name;
};
inline const DrillSetting kDrillSettings[] = {{{10, 2, 1000, false}, "10 terms in 1 s"},
                                              {{5, 3, 5000, true}, "5 terms in 5 s"}};

class DrillRig {
public:
    DrillRig() : timers(hn::ui::TickSource::Exact), program(timers), drill(program.game(), clock), window(drill)
    {
        clock.setWindow([this]() -> QWidget* { return &window; });
        clock.rehearse = [this] { window.rehearse(); };
        window.show();
    }
    DrillRig(const DrillRig&) = delete;
    DrillRig& operator=(const DrillRig&) = delete;

    // Starts a drill and returns once its total is asked for.
    void playUntilAnswering(const hn::DrillSettings& settings)
    {
        drill.setSettings(settings);
        drill.start();
        waitUntil([this] { return drill.phase() == hn::FlashDrill::Phase::Answering; }, 20000);
    }

    hn::ui::QtTimerService timers;
    Program program;
    hn::ui::ScreenFrameClock clock;
    hn::FlashDrill drill;
    hn::ui::DrillWindow window;
};

} // namespace bench
