#pragma once
#include <cstdint>

#include "engine/level.h"

namespace glintara::bot {

// SplitMix64's finaliser: neighbouring inputs give unrelated outputs.
constexpr uint64_t mix64(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The seed of one run, from the level (its number and board seed), the run's index and
// the tool's --seed: never from which thread plays it, so results do not depend on --jobs,
// and a level's runs are the same whether `play` or `report` plays them.
constexpr uint64_t runSeed(const Level &level, int run, uint64_t seed) {
    uint64_t key = mix64(seed) ^ static_cast<uint64_t>(level.n);
    key = mix64(key) ^ static_cast<uint64_t>(level.seed);
    return mix64(mix64(key) ^ static_cast<uint64_t>(run));
}

} // namespace glintara::bot
