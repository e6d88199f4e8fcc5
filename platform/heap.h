#pragma once
// How the program's heap treats large blocks and freed memory.

namespace hn {
class Game;
}

namespace hn::ui {

// Blocks of 64 KiB and more get pages of their own, which go back to the
// system when freed and grow in place by remapping. The score list's text,
// which takes a block twice as large each time it outgrows one, then leaves
// no outgrown blocks behind: over a long session its own growth is the only
// growth. Call it first thing in main().
void keepLargeBlocksApart();

// After each scored trial, once the scoring's handlers are done, hands the
// pages that the trial's short-lived blocks left free back to the system.
// Without it the heap keeps them for later and grows a little with every
// trial, though nothing in it is kept. It takes some microseconds, between
// trials, never during a presentation.
void returnFreedPagesAfterEachTrial(Game& game);

} // namespace hn::ui
