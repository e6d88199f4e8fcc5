#include "model/common_services.h"

namespace hn {

Services CommonServices::services(TimerService& timers)
{
    Services s;
    s.timers = &timers;
    s.random = &random;
    s.textFiles = &textFiles;
    s.folders = &folders;
    s.pictures = &pictures;
    return s;
}

} // namespace hn
