#pragma once
// The game's random numbers, drawn from a fixed seed however often a trial
// start asks for a new one, so that a long or stormy run can be repeated.

#include "game/services.h"

#include <cstdint>
#include <random>

namespace hn {

class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(uint32_t seed) : engine_(seed) {}
    void reseed() override {}
    double next() override { return std::uniform_real_distribution<double>(0, 1)(engine_); }

private:
    std::mt19937 engine_;
};

} // namespace hn
