#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace glintara::service {

// Runs a health check on a thread of its own, so a caller waits no longer than it chooses
// whatever the database does (a server that stopped answering can hold a query for minutes).
// Callers that arrive while a check runs share the next one: a flood of health requests costs
// one check at a time, never a thread each.
class HealthProbe {
public:
    explicit HealthProbe(std::function<bool()> check);
    ~HealthProbe(); // waits for a check under way
    HealthProbe(const HealthProbe &) = delete;
    HealthProbe &operator=(const HealthProbe &) = delete;

    // The answer of a check begun after this call, or false when none comes within `within`.
    bool healthy(std::chrono::milliseconds within);

private:
    void loop();

    std::function<bool()> check_;
    std::mutex mutex_;
    std::condition_variable asked_, answered_;
    std::uint64_t wanted_ = 0, begun_ = 0, done_ = 0; // rounds
    bool result_ = false, stopping_ = false;
    std::thread thread_;
};

} // namespace glintara::service
