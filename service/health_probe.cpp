/*
 * Numbers checks as rounds: callers raise wanted_, the thread copies it to begun_ and then to
 * done_, and each caller waits until done_ reaches its own round.
 */
#include "service/health_probe.h"

namespace glintara::service {

HealthProbe::HealthProbe(std::function<bool()> check) : check_(std::move(check)), thread_([this] { loop(); }) {}

HealthProbe::~HealthProbe() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    asked_.notify_one();
    thread_.join();
}

bool HealthProbe::healthy(std::chrono::milliseconds within) {
    std::unique_lock lock(mutex_);
    // A round already begun may have read the database before this call: wait for the next.
    if (wanted_ == begun_) ++wanted_;
    // With round 3 under way, the first caller asks for 4 and later ones find 4 already wanted and
    // share it.
    const std::uint64_t mine = wanted_;
    asked_.notify_one();
    bool answered = answered_.wait_for(lock, within, [&] { return done_ >= mine; });
    return answered && result_;
}

void HealthProbe::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [&] { return stopping_ || wanted_ > begun_; });
        if (stopping_) return;
        begun_ = wanted_;
        // Unlocked during the check, so callers can still join the next round or time out.
        lock.unlock();
        bool result = false;
        try {
            result = check_();
        } catch (...) { result = false; }
        lock.lock();
        result_ = result;
        done_ = begun_;
        answered_.notify_all();
    }
}

} // namespace glintara::service
