#pragma once
// The drill's frame clock in the program: the monotonic clock, the refresh
// rate of the screen the drill's window is on, and wake-ups on time to a few
// microseconds. A precise Qt timer wakes a little early, and the rest is
// waited out on the clock, as the main presentation's timer does.

#include "game/services.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class QWidget;

namespace hn::ui {

class ScreenFrameClock : public FrameClock {
public:
    // Takes the refresh rate from `window`'s screen; 60 where it has none.
    explicit ScreenFrameClock(std::function<QWidget*()> window = {});
    void setWindow(std::function<QWidget*()> window) { window_ = std::move(window); }
    double nowMs() const override;
    double frameHz() const override;
    void wakeAt(double atMs, std::function<void()> due) override;
    void cancel() override;

    // How early the timer wakes before the moment.
    static constexpr double kEarlyMs = 1.0;

private:
    void fire();

    std::function<QWidget*()> window_;
    QElapsedTimer elapsed_;
    QTimer timer_;
    double at_ = 0;
    std::function<void()> due_;
};

} // namespace hn::ui
