#include "adaptive/staircase.h"

#include <algorithm>

namespace hn {

namespace {

constexpr int kFewestItems = 1;
constexpr int kMostItems = 9;
constexpr int kShortestMs = 100;
constexpr int kTimeStepMs = 100;

} // namespace

void Staircase::restart(Level level)
{
    sinceStep_.clear();
    known_ = level;
    ceilingMs_ = level.displayMs;
}

void Staircase::observe(Level level)
{
    if (level == known_) return;
    sinceStep_.clear();
    if (level.displayMs != known_.displayMs) ceilingMs_ = level.displayMs;
    known_ = level;
}

void Staircase::scored(int64_t trial, bool success)
{
    if (trial <= lastCounted_) return;
    if (!sinceStep_.empty() && sinceStep_.back().trial == trial)
        sinceStep_.back().success = success;
    else
        sinceStep_.push_back({trial, success});
}

Level Staircase::step(Level current)
{
    observe(current);
    Level coming = current;
    switch (next()) {
    case Next::Easier:
        coming = easier(current, ceilingMs_);
        break;
    case Next::Harder:
        coming = harder(current);
        break;
    case Next::Same:
        return current;
    }
    // A step is taken even where the level cannot move any further (nine
    // items at the shortest time, one item at the full time): the trials that
    // asked for it have been answered, and the next run is counted afresh.
    lastCounted_ = sinceStep_.back().trial;
    sinceStep_.clear();
    known_ = coming;
    return coming;
}

Staircase::Next Staircase::next() const
{
    const size_t scoredTrials = sinceStep_.size();
    if (scoredTrials >= 1 && !sinceStep_.back().success) return Next::Easier;
    if (scoredTrials >= 2 && sinceStep_[scoredTrials - 2].success) return Next::Harder;
    return Next::Same;
}

int Staircase::successesToHarder() const
{
    return sinceStep_.empty() ? 2 : 1;
}

Level Staircase::harder(Level level)
{
    if (level.count < kMostItems) {
        ++level.count;
    } else {
        level.displayMs = std::max(kShortestMs, level.displayMs - kTimeStepMs);
    }
    return level;
}

Level Staircase::easier(Level level, int ceilingMs)
{
    if (level.displayMs < ceilingMs) {
        // Times that are not a whole number of steps below the ceiling stop
        // at the ceiling instead of passing it.
        level.displayMs = std::min(ceilingMs, level.displayMs + kTimeStepMs);
    } else {
        level.count = std::max(kFewestItems, level.count - 1);
    }
    return level;
}

} // namespace hn
