#include "platform/services/qt_timers.h"

#include <QTimer>

#include <algorithm>
#include <ctime>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>

#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace hn::ui {

namespace {

std::optional<qint64> innermostInput;

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

InputMoment::InputMoment(std::optional<qint64> eventMs) : outer_(innermostInput)
{
    const qint64 arrived = monotonicNs();
    qint64 moment = arrived;
    // Window systems stamp input on the monotonic clock in milliseconds, but
    // not all of them; a stamp that does not fit the last second is another
    // clock's and is left alone.
    if (eventMs) {
        const qint64 stamped = *eventMs * 1000000;
        if (stamped <= arrived && stamped > arrived - 1000000000) moment = stamped;
    }
    innermostInput = moment;
}

InputMoment::~InputMoment()
{
    innermostInput = outer_;
}

std::optional<qint64> InputMoment::current()
{
    return innermostInput;
}

class Ticker : public QObject {
public:
    explicit Ticker(TimerControl& control) : control_(control) {}
    // Starts or restarts the count from now, or from the input being handled.
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;

protected:
    void tick()
    {
        if (control_.Timer) control_.Timer();
    }

private:
    TimerControl& control_;
};

namespace {

class QtTicker : public Ticker {
public:
    QtTicker(TimerControl& timer, Qt::TimerType type) : Ticker(timer)
    {
        timer_.setTimerType(type);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    }
    void start(int intervalMs) override { timer_.start(intervalMs); }
    void stop() override { timer_.stop(); }
    bool active() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

#ifdef Q_OS_LINUX
// Qt's timers wait in whole milliseconds, rounded up, so even its precise
// timer comes about a millisecond late on average. A kernel timer wakes the
// event loop through its file descriptor, and its period is kept against the
// ideal times, so a late tick never delays the next. Waking the thread and
// passing the wake-up through the event loop still takes a fraction of a
// millisecond, so the timer goes off a little before each due time and the
// tick waits out the rest on the clock.
class KernelTicker : public Ticker {
public:
    explicit KernelTicker(TimerControl& timer) : Ticker(timer)
    {
        fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ < 0) return;
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] {
            uint64_t expired = 0;
            if (::read(fd_, &expired, sizeof expired) != sizeof expired || expired == 0 || !armed_) return;
            // Ticks missed while the thread was busy are handled as one, as
            // with any toolkit timer; the next one is due on time again.
            const qint64 due = nextDueNs_ + qint64(expired - 1) * intervalNs_;
            nextDueNs_ = due + intervalNs_;
            // The tick may stop or restart this timer; the wait comes first.
            while (monotonicNs() < due) {
            }
            tick();
        });
    }
    ~KernelTicker() override
    {
        delete notifier_;
        if (fd_ >= 0) ::close(fd_);
    }
    bool valid() const { return fd_ >= 0; }

    void start(int intervalMs) override
    {
        intervalNs_ = qint64(intervalMs) * 1000000;
        // The first tick is due an interval after the input being handled, or
        // after now; if the handling took longer than that, it comes at once.
        nextDueNs_ = InputMoment::current().value_or(monotonicNs()) + intervalNs_;
        const qint64 wake = nextDueNs_ - std::min(kEarlyNs, intervalNs_ / 2);
        itimerspec period{};
        period.it_interval.tv_sec = intervalMs / 1000;
        period.it_interval.tv_nsec = static_cast<long>(intervalMs % 1000) * 1000000L;
        period.it_value.tv_sec = wake / 1000000000;
        period.it_value.tv_nsec = long(wake % 1000000000);
        // Arming also clears any expiry not read yet, so a restart counts anew.
        armed_ = timerfd_settime(fd_, TFD_TIMER_ABSTIME, &period, nullptr) == 0;
    }
    void stop() override
    {
        const itimerspec off{};
        timerfd_settime(fd_, 0, &off, nullptr);
        armed_ = false;
    }
    bool active() const override { return armed_; }

private:
    // How long before each due time the timer goes off: more than the wake-up
    // usually takes, little enough that the wait costs next to nothing.
    static constexpr qint64 kEarlyNs = 500000;

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    bool armed_ = false;
    qint64 intervalNs_ = 0;
    qint64 nextDueNs_ = 0;
};
#endif

Ticker* makeTicker(TimerControl& timer, TickSource source)
{
    switch (source) {
    case TickSource::QtCoarse:
        return new QtTicker(timer, Qt::CoarseTimer);
    case TickSource::QtPrecise:
        return new QtTicker(timer, Qt::PreciseTimer);
    case TickSource::Exact:
        break;
    }
#ifdef Q_OS_LINUX
    auto* kernel = new KernelTicker(timer);
    if (kernel->valid()) return kernel;
    delete kernel;
#endif
    return new QtTicker(timer, Qt::PreciseTimer);
}

} // namespace

QtTimerService::~QtTimerService()
{
    for (auto& [control, ticker] : timers_)
        delete ticker;
}

void QtTimerService::start(TimerControl& timer, int intervalMs)
{
    if (timers_.empty()) realtime_.begin();
    Ticker*& t = timers_[&timer];
    if (!t) t = makeTicker(timer, source_);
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
    if (timers_.empty()) realtime_.end();
}

bool QtTimerService::running(const TimerControl& timer) const
{
    const auto it = timers_.find(&timer);
    return it != timers_.end() && it->second->active();
}

} // namespace hn::ui
