#pragma once
// How the program's heap treats large blocks and freed memory.

namespace hn {
class Game;
}

namespace hn::ui {

// Blocks of 64 KiB and more that the heap cannot serve from its free top get
// pages of their own, which go back to the system when freed and grow in
// place by remapping; the allocator would otherwise raise that bound after
// each large block freed (a decoded picture) and put the next ones in the
// heap. The score list asks for its first block large enough to start in
// pages of its own (appendScoreRecord), and later ones grow in place. Call it
// first thing in main().
void keepLargeBlocksApart();

// After each scored trial, once the scoring's handlers are done, hands the
// pages that the trial's short-lived blocks left free back to the system.
// Without it the heap keeps them for later and grows a little with every
// trial, though nothing in it is kept. It takes some microseconds, between
// trials, never during a presentation.
void returnFreedPagesAfterEachTrial(Game& game);

} // namespace hn::ui
