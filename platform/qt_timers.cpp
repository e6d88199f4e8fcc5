#include "platform/qt_timers.h"

namespace hn::ui {

QtTimerService::~QtTimerService()
{
    for (auto& [control, timer] : timers_)
        delete timer;
}

void QtTimerService::start(TimerControl& timer, int intervalMs)
{
    QTimer*& t = timers_[&timer];
    if (!t) {
        t = new QTimer;
        t->setTimerType(type_);
        QObject::connect(t, &QTimer::timeout, t, [&timer] {
            if (timer.Timer) timer.Timer();
        });
    }
    // start() on a running timer restarts its count from now.
    t->start(intervalMs);
}

void QtTimerService::stop(TimerControl& timer)
{
    const auto it = timers_.find(&timer);
    if (it == timers_.end()) return;
    it->second->stop();
    // The timer may be stopping itself from its own tick.
    it->second->deleteLater();
    timers_.erase(it);
}

bool QtTimerService::running(const TimerControl& timer) const
{
    const auto it = timers_.find(&timer);
    return it != timers_.end() && it->second->isActive();
}

} // namespace hn::ui
