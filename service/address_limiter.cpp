#include "service/address_limiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace glintara::service {

std::string addressBucket(std::string_view address) {
    std::string text(address); // inet_pton wants a terminated string
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) return std::string(bytes.begin(), bytes.begin() + 4);
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) {
        constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::equal(bytes.begin(), bytes.begin() + 12, kMapped)) return std::string(bytes.begin() + 12, bytes.end());
        return std::string(bytes.begin(), bytes.begin() + 8);
    }
    std::size_t hash = std::hash<std::string_view>()(address);
    std::string key = "?";
    key.append(reinterpret_cast<const char *>(&hash), sizeof hash);
    return key;
}

bool AddressLimiter::allow(std::string_view address, Clock::time_point now) {
    std::string bucket = addressBucket(address);
    Counts finished; // declared before the lock, so it is freed after the lock is released
    std::lock_guard lock(mutex_);
    turn(now, finished);
    int *count = slot(std::move(bucket), true);
    if (!count || *count >= perMinute_) return false;
    ++*count;
    return true;
}

bool AddressLimiter::hasRoom(std::string_view address, Clock::time_point now) {
    std::string bucket = addressBucket(address);
    Counts finished;
    std::lock_guard lock(mutex_);
    turn(now, finished);
    int *count = slot(std::move(bucket), false);
    return count ? *count < perMinute_ : counts_.size() < maxAddresses_ && perMinute_ > 0;
}

void AddressLimiter::count(std::string_view address, Clock::time_point now) {
    std::string bucket = addressBucket(address);
    Counts finished;
    std::lock_guard lock(mutex_);
    turn(now, finished);
    if (int *count = slot(std::move(bucket), true)) ++*count;
}

std::size_t AddressLimiter::tracked() {
    std::lock_guard lock(mutex_);
    return counts_.size();
}

void AddressLimiter::turn(Clock::time_point now, Counts &finished) {
    Clock::rep minute = std::chrono::duration_cast<std::chrono::minutes>(now.time_since_epoch()).count();
    if (minute == minute_) return;
    minute_ = minute;
    finished.swap(counts_);
}

int *AddressLimiter::slot(std::string bucket, bool add) {
    auto found = counts_.find(bucket);
    if (found != counts_.end()) return &found->second;
    if (!add || counts_.size() >= maxAddresses_) return nullptr;
    return &counts_.emplace(std::move(bucket), 0).first->second;
}

} // namespace glintara::service
