#include "service/address_limiter.h"

#include <string>

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

using std::chrono::seconds;

const AddressLimiter::Clock::time_point t0 = AddressLimiter::Clock::time_point() + std::chrono::hours(1);

TEST(AddressBucket, OneHouseholdIsOneBucketAndNeighboursAreNot) {
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"10.0.0.1", "10.0.0.1", true},
        {"10.0.0.1", "10.0.0.2", false},
        {"10.0.0.1", "::ffff:10.0.0.1", true}, // a dual-stack socket's form of the same client
        {"::ffff:10.0.0.1", "::ffff:10.0.0.2", false},
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:ffff", true}, // one /64
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"2001:db8:1:2::1", "2001:0DB8:0001:0002:0000:0000:0000:0009", true},
        {"unknown", "unknown", true},
        {"unknown", "unknown2", false},
        {"10.0.0.1:5000", "10.0.0.1", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(addressBucket(c.a) == addressBucket(c.b), c.same);
    }
    // Text of any length makes a short key.
    EXPECT_LE(addressBucket(std::string(8000, 'x')).size(), 16u);
}

TEST(AddressLimiter, CountsEachAddressPerMinute) {
    AddressLimiter limiter(3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + seconds(i)));
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + seconds(30)));
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + seconds(59)));
    EXPECT_TRUE(limiter.allow("10.0.0.2", t0 + seconds(30)));
    EXPECT_FALSE(limiter.allow("::ffff:10.0.0.1", t0 + seconds(30)));
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + seconds(60)));
    // Each machine of one IPv6 /64 draws on one budget.
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(limiter.allow("2001:db8::" + std::to_string(i), t0));
    EXPECT_FALSE(limiter.allow("2001:db8::ff", t0));
    EXPECT_TRUE(limiter.allow("2001:db8:0:1::1", t0));
}

// An address's minute runs from its first request, across the turn of the clock's minute.
TEST(AddressLimiter, AMinuteStartedLateCarriesOverTheTurnOfTheClock) {
    AddressLimiter limiter(2);
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + seconds(50)));
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + seconds(55)));
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + seconds(65)));
    EXPECT_FALSE(limiter.hasRoom("10.0.0.1", t0 + seconds(109)));
    EXPECT_TRUE(limiter.hasRoom("10.0.0.1", t0 + seconds(110)));
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + seconds(110)));
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + seconds(130)));
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + seconds(169)));
    // A quiet spell of minutes forgets it.
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + std::chrono::minutes(10)));
}

// A creation is only known once the store has made it: the route asks first and counts after.
TEST(AddressLimiter, AskingCostsNothingAndWhatHappenedCountsEvenPastTheBudget) {
    AddressLimiter limiter(2);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.hasRoom("10.0.0.1", t0));
    limiter.count("10.0.0.1", t0);
    EXPECT_TRUE(limiter.hasRoom("10.0.0.1", t0));
    limiter.count("10.0.0.1", t0);
    limiter.count("10.0.0.1", t0); // a request that had room when it asked
    EXPECT_FALSE(limiter.hasRoom("10.0.0.1", t0));
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0));
    EXPECT_TRUE(limiter.hasRoom("10.0.0.1", t0 + seconds(60)));
}

TEST(AddressLimiter, AFloodOfAddressesIsBoundedAndForgottenAfterItsMinute) {
    constexpr std::size_t kMax = 5000;
    AddressLimiter limiter(1, kMax);
    // A /64 each: a range's worth of households, or one attacker's range.
    auto address = [](std::size_t i) { return "2001:db8:" + std::to_string(i) + "::1"; };
    for (std::size_t i = 0; i < kMax; ++i) ASSERT_TRUE(limiter.allow(address(i), t0 + seconds(i % 60)));
    EXPECT_EQ(limiter.tracked(), kMax);
    // Full: an address not seen this minute waits for the next one, and nothing more is kept.
    EXPECT_FALSE(limiter.hasRoom("10.9.9.9", t0 + seconds(59)));
    EXPECT_FALSE(limiter.allow("10.9.9.9", t0 + seconds(59)));
    limiter.count("10.9.9.9", t0 + seconds(59));
    EXPECT_EQ(limiter.tracked(), kMax);
    EXPECT_FALSE(limiter.allow(address(7), t0 + seconds(59)));

    EXPECT_TRUE(limiter.allow("10.9.9.9", t0 + seconds(60)));
    EXPECT_FALSE(limiter.allow(address(59), t0 + seconds(61))); // its minute is not over
    EXPECT_TRUE(limiter.allow(address(7), t0 + seconds(68)));
    // Once their minutes are over the flood's addresses are dropped, all at once.
    EXPECT_TRUE(limiter.allow("10.9.9.9", t0 + seconds(125)));
    EXPECT_EQ(limiter.tracked(), 3u);
}

} // namespace
} // namespace glintara::service
