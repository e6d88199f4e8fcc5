#pragma once
// The timers of the real program, on the GUI thread. They go on ticking while
// a modal dialog runs its own event loop.

#include "forms/desktop.h"
#include "platform/services/realtime.h"

#include <QObject>

#include <optional>
#include <unordered_map>

namespace hn::ui {

// Where the ticks come from. Exact is the program's: on Linux a kernel timer
// whose period runs against the ideal times (start + n x interval), woken to
// the microsecond; elsewhere Qt's precise timer. Qt's own precise and coarse
// timers are kept selectable so that the benchmarks can compare them.
enum class TickSource { Exact, QtPrecise, QtCoarse };

// One timer's ticks; defined with the service.
class Ticker;

// The moment the player's input arrived, for as long as the input is being
// handled: a timer started meanwhile counts its ticks from that moment rather
// than from the end of the handling, so a click's presentation is on time
// from the click itself. The adapters make one around the handling of a
// click; the event's own timestamp counts where it is on the same clock.
class InputMoment {
public:
    // `eventMs`: the input event's timestamp in milliseconds, if it has one.
    explicit InputMoment(std::optional<qint64> eventMs = std::nullopt);
    ~InputMoment();
    InputMoment(const InputMoment&) = delete;
    InputMoment& operator=(const InputMoment&) = delete;

    // The innermost moment being handled, in nanoseconds of the monotonic clock.
    static std::optional<qint64> current();

private:
    std::optional<qint64> outer_;
};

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
    // While any timer runs, a presentation is on.
    RealtimeScheduling realtime_;
};

} // namespace hn::ui
