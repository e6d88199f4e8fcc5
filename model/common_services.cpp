/*
 * Reads the system wall clock and bundles the shared services with the caller's timers.
 */
#include "model/common_services.h"

#include <QDateTime>

namespace hn {

int64_t SystemWallClock::nowUtcMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

Services CommonServices::services(TimerService& timers)
{
    // Every pointer refers into this object or to timers, so both must outlive the result.
    Services s;
    s.timers = &timers;
    s.random = &random;
    s.wallClock = &wallClock;
    s.textFiles = &textFiles;
    s.folders = &folders;
    s.pictures = &pictures;
    return s;
}

} // namespace hn
