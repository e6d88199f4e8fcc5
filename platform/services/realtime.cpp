#include "platform/services/realtime.h"

#ifdef Q_OS_LINUX
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace hn::ui {

#ifdef Q_OS_LINUX
namespace {

// RealtimeKit only grants threads that promise, through RLIMIT_RTTIME, to
// block now and then; it refuses limits above 200 ms by default. A thread
// that spins past the soft limit gets SIGXCPU, and past the hard one the
// kernel ends the program, so the signal puts the thread back to ordinary
// scheduling long before that.
constexpr rlim_t kSoftLimitMicroseconds = 100000;
constexpr rlim_t kHardLimitMicroseconds = 200000;

volatile std::sig_atomic_t realtimeThread = 0;

void onCpuLimit(int)
{
    const sched_param ordinary{};
    if (realtimeThread) sched_setscheduler(pid_t(realtimeThread), SCHED_OTHER, &ordinary);
}

bool limitRealtimeRuns()
{
    static const std::optional<rlimit> limit = []() -> std::optional<rlimit> {
        rlimit limit{};
        if (getrlimit(RLIMIT_RTTIME, &limit) != 0) return std::nullopt;
        const rlim_t hard =
            limit.rlim_max == RLIM_INFINITY ? kHardLimitMicroseconds : std::min(limit.rlim_max, kHardLimitMicroseconds);
        limit.rlim_max = hard;
        limit.rlim_cur = std::min(kSoftLimitMicroseconds, hard);
        struct sigaction action {};
        action.sa_handler = onCpuLimit;
        sigemptyset(&action.sa_mask);
        if (sigaction(SIGXCPU, &action, nullptr) != 0) return std::nullopt;
        return limit;
    }();
    // Set again before every run: each time the kernel sends SIGXCPU it
    // raises the soft limit by a second, past the hard one, and the next run
    // that spun as long would be ended without a warning.
    return limit && setrlimit(RLIMIT_RTTIME, &*limit) == 0;
}

} // namespace
#endif

void RealtimeScheduling::begin()
{
#ifdef Q_OS_LINUX
    wanted_ = true;
    if (unavailable_) return;
    if (!limitRealtimeRuns()) {
        unavailable_ = true;
        return;
    }
    thread_ = long(syscall(SYS_gettid));
    if (takeDirectly_) {
        // The lowest real-time priority is enough to come before every
        // ordinary thread; children of the thread start ordinary.
        const sched_param lowest{1};
        if (sched_setscheduler(pid_t(thread_), SCHED_FIFO | SCHED_RESET_ON_FORK, &lowest) == 0) {
            realtimeThread = std::sig_atomic_t(thread_);
            return;
        }
        // Not allowed now, so not later either: RealtimeKit is asked instead.
        takeDirectly_ = false;
    }
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        unavailable_ = true;
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.RealtimeKit1"), QStringLiteral("/org/freedesktop/RealtimeKit1"),
        QStringLiteral("org.freedesktop.RealtimeKit1"), QStringLiteral("MakeThreadRealtime"));
    ask << quint64(thread_) << quint32(1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (call->isError()) {
            // No RealtimeKit on this desktop, or no for this program: ask no more.
            const QString name = call->error().name();
            if (name == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
                name == QStringLiteral("org.freedesktop.DBus.Error.AccessDenied") ||
                name == QStringLiteral("org.freedesktop.DBus.Error.NotSupported"))
                unavailable_ = true;
            return;
        }
        realtimeThread = std::sig_atomic_t(thread_);
        if (!wanted_) drop();
    });
#endif
}

void RealtimeScheduling::end()
{
    wanted_ = false;
    drop();
}

void RealtimeScheduling::drop()
{
#ifdef Q_OS_LINUX
    if (!thread_) return;
    const sched_param ordinary{};
    sched_setscheduler(pid_t(thread_), SCHED_OTHER, &ordinary);
    realtimeThread = 0;
#endif
}

} // namespace hn::ui
