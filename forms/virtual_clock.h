#pragma once
// Time that moves only when told to: the timer service of tests and of the
// scenario runner. Ticks fall due at whole multiples of a timer's interval
// after its last start and are handled in time order.

#include "forms/desktop.h"

#include <cstdint>
#include <vector>

namespace hn {

class VirtualClock : public TimerService {
public:
    void start(TimerControl& timer, int intervalMs) override;
    void stop(TimerControl& timer) override;
    // Advances the clock by ms, handling every tick due up to and including the new time.
    void advance(int64_t ms);
    int64_t now() const { return now_; }

private:
    struct Entry {
        TimerControl* timer;
        int interval;
        int64_t due;
        uint64_t order;
    };
    std::vector<Entry> entries_;
    int64_t now_ = 0;
    uint64_t nextOrder_ = 0;
};

}  // namespace hn
