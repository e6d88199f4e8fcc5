#include "platform/drills/screen_frame_clock.h"

#include <QScreen>
#include <QWidget>

#include <cmath>
#include <thread>

namespace hn::ui {

ScreenFrameClock::ScreenFrameClock(std::function<QWidget*()> window) : window_(std::move(window))
{
    elapsed_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
}

double ScreenFrameClock::nowMs() const
{
    return static_cast<double>(elapsed_.nsecsElapsed()) / 1e6;
}

double ScreenFrameClock::frameHz() const
{
    const QWidget* w = window_ ? window_() : nullptr;
    const QScreen* screen = w ? w->screen() : nullptr;
    const double hz = screen ? screen->refreshRate() : 0;
    return std::isfinite(hz) && hz >= 20 && hz <= 1000 ? hz : 60;
}

void ScreenFrameClock::wakeAt(double atMs, std::function<void()> due)
{
    at_ = atMs;
    due_ = std::move(due);
    const double wait = atMs - nowMs() - kEarlyMs;
    timer_.start(static_cast<int>(std::max(0.0, std::floor(wait))));
}

void ScreenFrameClock::cancel()
{
    timer_.stop();
    due_ = nullptr;
}

void ScreenFrameClock::fire()
{
    // The last stretch is waited out here: a timer cannot hit a fraction of
    // a millisecond, and the numbers should come on their frames.
    while (nowMs() < at_)
        std::this_thread::yield();
    if (auto due = std::exchange(due_, nullptr)) due();
}

} // namespace hn::ui
