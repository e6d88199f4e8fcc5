#pragma once
// The services that every way of running the game shares (the program, the
// scenario runner, the tests and the benchmarks): the disk's files and
// folders, the picture decoder, the system's wall clock and a seeded random
// source. Each caller adds
// the timers, dialogs, clipboard and quitting of its own setting, or swaps in
// a fake where it needs one.

#include "game/random.h"
#include "game/services.h"
#include "sources/disk_files.h"
#include "media/image_files.h"

namespace hn {

class SystemWallClock : public WallClock {
public:
    int64_t nowUtcMs() const override;
};

struct CommonServices {
    DiskTextFiles textFiles;
    DiskFolders folders;
    DiskPictures pictures;
    SeededRandom random;
    SystemWallClock wallClock;

    // These services, with `timers` driving the windows' timers.
    Services services(TimerService& timers);
};

} // namespace hn
