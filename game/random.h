#pragma once
// The game's random numbers: a modern generator reseeded at every trial start
// from a high-resolution clock and the system's random device.

#include "game/services.h"

#include <deque>
#include <random>

namespace hn {

class SeededRandom : public RandomSource {
public:
    SeededRandom();
    void reseed() override;
    double next() override;

private:
    std::mt19937_64 engine_;
};

// Numbers queued by a script or a test come first, in order; then the
// generator's own. Reseeding keeps the queue.
class ScriptedRandom : public SeededRandom {
public:
    void queue(double r) { queued_.push_back(r); }
    double next() override;

private:
    std::deque<double> queued_;
};

}  // namespace hn
