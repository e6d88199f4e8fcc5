#pragma once
// The timers of the real program: precise Qt timers on the GUI thread. They
// go on ticking while a modal dialog runs its own event loop.

#include "window/desktop.h"

#include <QTimer>

#include <memory>
#include <unordered_map>

namespace hn::ui {

class QtTimerService : public TimerService {
public:
    // The program keeps the default; benchmarks compare it with Qt's coarse timers.
    explicit QtTimerService(Qt::TimerType type = Qt::PreciseTimer) : type_(type) {}
    ~QtTimerService() override;
    QtTimerService(const QtTimerService&) = delete;
    QtTimerService& operator=(const QtTimerService&) = delete;

    void start(TimerControl& timer, int intervalMs) override;
    void stop(TimerControl& timer) override;
    bool running(const TimerControl& timer) const;

private:
    Qt::TimerType type_;
    std::unordered_map<const TimerControl*, QTimer*> timers_;
};

} // namespace hn::ui
