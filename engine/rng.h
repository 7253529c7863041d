#pragma once
#include <cstdint>

namespace glintara {

// Mulberry32. Every random thing on a board comes from one of these, so a
// level unfolds identically for everyone who plays it with the same moves.
struct Rng {
    uint32_t s = 1;

    Rng() = default;
    // Seeds may exceed 32 bits; only the low 32 bits count (two's complement
    // for negative values, which gives the same low bits as wrap-around math).
    explicit Rng(int64_t seed) : s(static_cast<uint32_t>(static_cast<uint64_t>(seed))) {
        if (s == 0) s = 1;
    }

    uint32_t nextU32() {
        s += 0x6D2B79F5u;
        uint32_t t = s;
        t = (t ^ (t >> 15)) * (t | 1u);
        t ^= t + (t ^ (t >> 7)) * (t | 61u);
        return t ^ (t >> 14);
    }

    // A double in [0, 1).
    double next() { return nextU32() / 4294967296.0; }

    // floor(next() * n) for n >= 1; one draw.
    int nextInt(int n) { return static_cast<int>((static_cast<uint64_t>(nextU32()) * static_cast<uint64_t>(n)) >> 32); }
};

} // namespace glintara
