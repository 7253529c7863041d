#include "service/join_limiter.h"

namespace glintara::service {

constexpr auto kMinute = std::chrono::minutes(1);
// Past this many addresses the finished windows are dropped, so memory stays bounded.
constexpr std::size_t kForgetAt = 100'000;

bool JoinLimiter::allow(const std::string &address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (windows_.size() >= kForgetAt) forgetOld(now);
    Window &window = windows_[address];
    if (window.count == 0 || now - window.start >= kMinute) window = {now, 0};
    if (window.count >= perMinute_) return false;
    ++window.count;
    return true;
}

void JoinLimiter::forgetOld(Clock::time_point now) {
    std::erase_if(windows_, [&](const auto &entry) { return now - entry.second.start >= kMinute; });
}

} // namespace glintara::service
