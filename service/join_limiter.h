#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace glintara::service {

// Joins per client address and minute: a join is the one request that tries a typed key, so
// this is what keeps anyone from guessing keys quickly.
class JoinLimiter {
public:
    using Clock = std::chrono::steady_clock;
    explicit JoinLimiter(int perMinute) : perMinute_(perMinute) {}
    // Counts the join; false when the address has used up its minute.
    bool allow(const std::string &address, Clock::time_point now = Clock::now());

private:
    struct Window {
        Clock::time_point start;
        int count = 0;
    };
    void forgetOld(Clock::time_point now);

    int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
};

} // namespace glintara::service
