#include "forms/virtual_clock.h"

#include <algorithm>

namespace hn {

void VirtualClock::start(TimerControl& timer, int intervalMs)
{
    stop(timer);
    entries_.push_back({&timer, intervalMs, now_ + intervalMs, nextOrder_++});
}

void VirtualClock::stop(TimerControl& timer)
{
    std::erase_if(entries_, [&](const Entry& e) { return e.timer == &timer; });
}

void VirtualClock::advance(int64_t ms)
{
    const int64_t target = now_ + std::max<int64_t>(ms, 0);
    for (;;) {
        // The earliest due tick; of two due at once, the timer started first.
        auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == entries_.end() || next->due > target) break;
        now_ = next->due;
        TimerControl* timer = next->timer;
        next->due += next->interval;
        // The handler may stop or restart this or any other timer.
        if (timer->Timer) timer->Timer();
    }
    now_ = target;
}

}  // namespace hn
