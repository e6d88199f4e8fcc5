#include "platform/heap.h"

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

} // namespace hn::ui
