/*
 * Pins down the random generator's draws, so that a seed keeps giving the same sequence.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/rng.h"

namespace glintara {
namespace {

TEST(Rng, KnownSequenceForSeedOne) {
    Rng r(1);
    EXPECT_EQ(r.nextU32(), 2693262067u);
    EXPECT_EQ(r.nextU32(), 11749833u);
    EXPECT_EQ(r.nextU32(), 2265367787u);
    // A fresh generator, so that next() covers the same three draws, scaled by 2^32: 2693262067 /
    // 4294967296 is about 0.6270739.
    Rng d(1);
    EXPECT_NEAR(d.next(), 0.6270739, 1e-7);
    EXPECT_NEAR(d.next(), 0.0027357, 1e-7);
    EXPECT_NEAR(d.next(), 0.5274470, 1e-7);
}

TEST(Rng, SeedsReduceToTheirLow32Bits) {
    struct Case {
        int64_t seed, same;
    } cases[] = {
        {0, 1},                      // zero becomes one
        {(int64_t{1} << 32) + 7, 7}, // beyond 32 bits
        {int64_t{1} << 32, 1},       // low bits zero, so one
        {-1, 4294967295},            // two's complement low bits
    };
    for (auto [seed, same] : cases) {
        Rng a(seed), b(same);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(a.nextU32(), b.nextU32()) << seed;
    }
}

TEST(Rng, NextIntIsFloorOfNextTimesN) {
    for (int n : {1, 2, 3, 6, 7, 64}) {
        // Both start alike and must stay in step, which holds only if nextInt() uses up exactly
        // one draw, as next() does.
        Rng a(12345), b(12345);
        for (int i = 0; i < 2000; ++i) {
            const int k = a.nextInt(n);
            EXPECT_EQ(k, static_cast<int>(std::floor(b.next() * n)));
            ASSERT_GE(k, 0);
            ASSERT_LT(k, n);
        }
    }
}

} // namespace
} // namespace glintara
