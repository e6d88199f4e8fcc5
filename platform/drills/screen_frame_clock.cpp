/*
 * Implements a FrameClock on CLOCK_MONOTONIC, with times in milliseconds since construction.
 * wakeAt arms a kernel timerfd on Linux, or a single-shot precise QTimer where that fails, early
 * by a fixed margin. fire() then spins until the exact moment and runs the callback. Realtime
 * scheduling is requested on the first wakeAt and released by cancel, or once a callback leaves
 * nothing pending.
 */
#include "platform/drills/screen_frame_clock.h"

#include <QScreen>
#include <QWidget>

#include <cmath>
#include <ctime>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>

#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace hn::ui {

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

ScreenFrameClock::ScreenFrameClock(std::function<QWidget*()> window)
    : window_(std::move(window)), startNs_(monotonicNs())
{
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&fallback_, &QTimer::timeout, [this] { fire(); });
#ifdef Q_OS_LINUX
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_, &QSocketNotifier::activated, [this] {
        uint64_t expired = 0;
        // A read that drains the expiry count with nothing pending, as after cancel, does nothing.
        if (::read(fd_, &expired, sizeof expired) == sizeof expired && due_) fire();
    });
#endif
}

ScreenFrameClock::~ScreenFrameClock()
{
    delete notifier_;
#ifdef Q_OS_LINUX
    if (fd_ >= 0) ::close(fd_);
#endif
}

double ScreenFrameClock::nowMs() const
{
    return static_cast<double>(monotonicNs() - startNs_) / 1e6;
}

double ScreenFrameClock::frameHz() const
{
    const QWidget* w = window_ ? window_() : nullptr;
    const QScreen* screen = w ? w->screen() : nullptr;
    const double hz = screen ? screen->refreshRate() : 0;
    // A rate of 0, NaN or outside 20–1000 Hz, or no window or screen, gives 60.
    return std::isfinite(hz) && hz >= 20 && hz <= 1000 ? hz : 60;
}

void ScreenFrameClock::wakeAt(double atMs, std::function<void()> due)
{
    atNs_ = startNs_ + std::llround(atMs * 1e6);
    due_ = std::move(due);
    if (!realtimeAsked_) realtime_.begin();
    realtimeAsked_ = true;
#ifdef Q_OS_LINUX
    if (fd_ >= 0) {
        // A moment already past still arms the timer, which then goes off at once.
        const qint64 wake = std::max<qint64>(atNs_ - kEarlyNs, 1);
        itimerspec once{};
        once.it_value.tv_sec = wake / 1000000000;
        once.it_value.tv_nsec = long(wake % 1000000000);
        if (timerfd_settime(fd_, TFD_TIMER_ABSTIME, &once, nullptr) == 0) return;
    }
#endif
    const double wait = atMs - nowMs() - kFallbackEarlyMs;
    // For example, a moment at 100.4 ms asked for at 95.0 ms waits floor(4.4) = 4 ms.
    fallback_.start(static_cast<int>(std::max(0.0, std::floor(wait))));
}

void ScreenFrameClock::cancel()
{
    fallback_.stop();
#ifdef Q_OS_LINUX
    if (fd_ >= 0) {
        const itimerspec off{};
        timerfd_settime(fd_, 0, &off, nullptr);
    }
#endif
    due_ = nullptr;
    if (realtimeAsked_) realtime_.end();
    realtimeAsked_ = false;
}

void ScreenFrameClock::fire()
{
    if (rehearse) rehearse();
    // The last stretch is waited out here, without giving the processor
    // away: the numbers should come on their frames, and the wait is short.
    while (monotonicNs() < atNs_) {
    }
    // due_ is cleared before the call, so a callback that calls wakeAt again leaves a new due_ and
    // keeps realtime scheduling on.
    if (auto due = std::exchange(due_, nullptr)) due();
    // The drill asks for no further frame once its last number is gone.
    if (!due_ && realtimeAsked_) {
        realtime_.end();
        realtimeAsked_ = false;
    }
}

} // namespace hn::ui
