#pragma once
// Work the first frame does without waits until it is on screen: the player
// sees the window sooner, and the work follows in the next turn of the loop.

#include <functional>

namespace hn::ui {

// Runs `work` once, on the event loop, after the first window has painted.
void afterFirstPaint(std::function<void()> work);

} // namespace hn::ui
