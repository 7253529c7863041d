/*
 * Drives the limiter with chosen times instead of waiting: at a limit of 3, one address passes at
 * seconds 0, 1 and 2, is refused at 30 and 59, and passes again at 60.
 */
#include "service/join_limiter.h"

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

TEST(JoinLimiter, CountsEachAddressPerMinute) {
    JoinLimiter limiter(3);
    const auto t0 = JoinLimiter::Clock::time_point() + std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + std::chrono::seconds(i)));
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + std::chrono::seconds(30)));
    EXPECT_FALSE(limiter.allow("10.0.0.1", t0 + std::chrono::seconds(59)));
    EXPECT_TRUE(limiter.allow("10.0.0.2", t0 + std::chrono::seconds(30)));
    EXPECT_TRUE(limiter.allow("10.0.0.1", t0 + std::chrono::seconds(60)));
}

} // namespace
} // namespace glintara::service
