/*
 * Checks that text becomes an integer only when all of it is a plain decimal number within the
 * given bounds; otherwise there is no value, not a clamped or partial one.
 */
#include "base/whole_number.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(WholeNumber, ReadsOnlyTheWholeTextWithinItsRange) {
    constexpr std::int64_t kLow = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kHigh = std::numeric_limits<std::int64_t>::max();
    // Both bounds are included: with 1 to 100, "1" and "100" are read while "0" and "101" are not.
    // Leading zeros are allowed and stay decimal, so "007" is 7.
    struct Case {
        std::string_view text;
        std::int64_t min, max;
        std::optional<std::int64_t> read;
    } cases[] = {
        {"42", 1, 100, 42},
        {"007", 1, 100, 7},
        {"1", 1, 100, 1},
        {"100", 1, 100, 100},
        {"0", 1, 100, std::nullopt},
        {"101", 1, 100, std::nullopt},
        {"-7", -10, 10, -7},
        {"-11", -10, 10, std::nullopt},
        {"", kLow, kHigh, std::nullopt},
        {"-", kLow, kHigh, std::nullopt},
        {"+5", kLow, kHigh, std::nullopt},
        {" 5", kLow, kHigh, std::nullopt},
        {"5 ", kLow, kHigh, std::nullopt},
        {"5x", kLow, kHigh, std::nullopt},
        {"0x10", kLow, kHigh, std::nullopt},
        {"1e3", kLow, kHigh, std::nullopt},
        {"2.0", kLow, kHigh, std::nullopt},
        {"9223372036854775807", kLow, kHigh, kHigh},
        {"-9223372036854775808", kLow, kHigh, kLow},
        {"9223372036854775808", kLow, kHigh, std::nullopt},
        {"99999999999999999999999", kLow, kHigh, std::nullopt},
    };
    // The quotes make an empty text or a stray space visible in a failure message.
    for (const Case &c : cases) EXPECT_EQ(wholeNumber(c.text, c.min, c.max), c.read) << '"' << c.text << '"';

    // The type's own range bounds it too: an unsigned number takes no minus sign, and an int
    // does not wrap round.
    EXPECT_EQ(wholeNumber<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    // Zero would fit the type, so this shows that the sign itself is refused.
    EXPECT_EQ(wholeNumber<std::uint64_t>("-0"), std::nullopt);
    EXPECT_EQ(wholeNumber<int>("2147483648"), std::nullopt);
}

} // namespace
} // namespace glintara
