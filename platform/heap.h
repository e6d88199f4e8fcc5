#pragma once
// How the program's heap treats large blocks.

namespace hn::ui {

// Blocks of 64 KiB and more get pages of their own, which go back to the
// system when freed and grow in place by remapping. The score list's text,
// which takes a block twice as large each time it outgrows one, then leaves
// no outgrown blocks behind: over a long session its own growth is the only
// growth. Call it first thing in main().
void keepLargeBlocksApart();

} // namespace hn::ui
