#pragma once
// The drill's frame clock in the program: the monotonic clock, the refresh
// rate of the screen the drill's window is on, and wake-ups on time to a few
// microseconds. As with the main presentation's timers, a kernel timer goes
// off half a millisecond before each moment and the rest is waited out on
// the clock; where there is no kernel timer, Qt's precise timer wakes a
// millisecond early instead.

#include "game/services.h"
#include "platform/services/realtime.h"

#include <QTimer>

#include <functional>

class QSocketNotifier;
class QWidget;

namespace hn::ui {

class ScreenFrameClock : public FrameClock {
public:
    // Takes the refresh rate from `window`'s screen; 60 where it has none.
    explicit ScreenFrameClock(std::function<QWidget*()> window = {});
    ~ScreenFrameClock() override;
    ScreenFrameClock(const ScreenFrameClock&) = delete;
    ScreenFrameClock& operator=(const ScreenFrameClock&) = delete;

    void setWindow(std::function<QWidget*()> window) { window_ = std::move(window); }
    double nowMs() const override;
    double frameHz() const override;
    void wakeAt(double atMs, std::function<void()> due) override;
    void cancel() override;
    // Called when the timer goes off, before the rest is waited out: what is
    // to be drawn at the moment can make its paint quick meanwhile.
    std::function<void()> rehearse;

    // How early the kernel timer goes off before the moment: more than the
    // wake-up and the rehearsal usually take, little enough that the wait
    // costs next to nothing.
    static constexpr qint64 kEarlyNs = 1000000;
    // How early Qt's timer wakes where there is no kernel timer; it waits in
    // whole milliseconds.
    static constexpr double kFallbackEarlyMs = 1.0;

private:
    void fire();

    std::function<QWidget*()> window_;
    qint64 startNs_ = 0;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer fallback_;
    qint64 atNs_ = 0;
    std::function<void()> due_;
    // While a drill waits for its next frame, a busy machine should not keep
    // the thread from it, as in the main presentation.
    RealtimeScheduling realtime_;
    bool realtimeAsked_ = false;
};

} // namespace hn::ui
