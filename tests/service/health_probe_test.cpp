// The health check's own thread: a caller gets an answer or false in its time, whatever the check
// does, and callers that come while a check is stuck share the next one.
#include "service/health_probe.h"

#include <atomic>
#include <future>
#include <vector>

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

using namespace std::chrono_literals;

TEST(HealthProbe, AStuckCheckAnswersFalseAndCallersShareTheNextRound) {
    std::mutex gate;
    std::unique_lock held(gate); // the check cannot finish while this is held
    std::atomic<int> checks = 0;
    std::atomic<bool> up = true;
    HealthProbe probe([&] {
        ++checks;
        std::lock_guard pass(gate);
        return up.load();
    });

    std::vector<std::future<bool>> callers;
    for (int i = 0; i < 20; ++i) callers.push_back(std::async(std::launch::async, [&] { return probe.healthy(20ms); }));
    for (auto &caller : callers) EXPECT_FALSE(caller.get());

    held.unlock();
    EXPECT_TRUE(probe.healthy(60s));
    // The stuck round, then at most one shared round for the twenty, then the last call's own.
    EXPECT_LE(checks.load(), 3);

    up = false;
    EXPECT_FALSE(probe.healthy(60s)); // never a stale answer from before the call
    up = true;
    EXPECT_TRUE(probe.healthy(60s));
}

TEST(HealthProbe, ACheckThatThrowsIsUnhealthy) {
    HealthProbe probe([]() -> bool { throw std::runtime_error("lost"); });
    EXPECT_FALSE(probe.healthy(60s));
}

} // namespace
} // namespace glintara::service
