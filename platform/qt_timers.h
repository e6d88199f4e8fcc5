#pragma once
// The timers of the real program, on the GUI thread. They go on ticking while
// a modal dialog runs its own event loop.

#include "forms/desktop.h"

#include <QObject>

#include <unordered_map>

namespace hn::ui {

// Where the ticks come from. Exact is the program's: on Linux a kernel timer
// whose period runs against the ideal times (start + n x interval), woken to
// the microsecond; elsewhere Qt's precise timer. Qt's own precise and coarse
// timers are kept selectable so that the benchmarks can compare them.
enum class TickSource { Exact, QtPrecise, QtCoarse };

// One timer's ticks; defined with the service.
class Ticker;

class QtTimerService : public TimerService {
public:
    explicit QtTimerService(TickSource source = TickSource::Exact) : source_(source) {}
    ~QtTimerService() override;
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;

    void start(TimerControl& timer, int intervalMs) override;
    void stop(TimerControl& timer) override;
    bool running(const TimerControl& timer) const;

private:
    TickSource source_;
    std::unordered_map<const TimerControl*, Ticker*> timers_;
};

} // namespace hn::ui
