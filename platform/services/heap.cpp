#include "platform/services/heap.h"

#include "game/game.h"

#include <QCoreApplication>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace hn::ui {

void keepLargeBlocksApart()
{
#ifdef __GLIBC__
    // A fixed threshold also stops the allocator from raising it after each
    // freed large block, which would put the next, larger list into the heap.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
}

void returnFreedPagesAfterEachTrial(Game& game)
{
#ifdef __GLIBC__
    game.events.trialScored.push_back([](const ScoredTrial&) {
        // Queued, so that the blocks the scoring itself uses are freed first.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { malloc_trim(0); });
    });
#else
    (void)game;
#endif
}

} // namespace hn::ui
