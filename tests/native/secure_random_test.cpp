#include "native/secure_random.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(SodiumRandom, FillsEveryByteAfresh) {
    SodiumRandom random;
    std::array<std::uint8_t, 64> first{}, second{};
    random.fill(first);
    random.fill(second);
    EXPECT_NE(first, second);
    // 64 bytes from a working source are never all one value.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](std::uint8_t b) { return b != first[0]; }));

    // Only the span given is written.
    std::array<std::uint8_t, 8> fenced{};
    random.fill(std::span(fenced).subspan(2, 4));
    EXPECT_EQ(fenced[0] | fenced[1] | fenced[6] | fenced[7], 0);
}

} // namespace
} // namespace glintara
