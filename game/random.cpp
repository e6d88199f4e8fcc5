/*
 * Implements the random source as a 64-bit Mersenne Twister seeded from clock ticks and the random
 * device, plus a scripted variant that uses its queue first.
 */
#include "game/random.h"

#include <chrono>

namespace hn {

SeededRandom::SeededRandom() { reseed(); }

void SeededRandom::reseed()
{
    std::random_device device;
    const auto ticks = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // The 64-bit tick count is split into its low and high 32-bit halves, because seed_seq takes
    // 32-bit words.
    std::seed_seq seed{static_cast<uint32_t>(ticks), static_cast<uint32_t>(ticks >> 32), device(), device()};
    engine_.seed(seed);
}

double SeededRandom::next()
{
    // 53 random bits give every double of [0, 1) on an even grid, never 1.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

double ScriptedRandom::next()
{
    // An empty queue falls through to the seeded engine, so a script may queue fewer numbers than
    // a trial draws.
    if (queued_.empty()) return SeededRandom::next();
    const double r = queued_.front();
    queued_.pop_front();
    return r;
}

}  // namespace hn
