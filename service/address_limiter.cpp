/*
 * Reduces a client address to a short key and counts its requests in a window of one minute.
 * allow, hasRoom and count build the key before taking the lock, then call turn before any lookup,
 * because the lookups rely on both generations matching the current time. allow checks and counts
 * under one lock, while hasRoom and count lock separately, so other requests may come between
 * them.
 */
#include "service/address_limiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <functional>

namespace glintara::service {

constexpr auto kMinute = std::chrono::minutes(1);

std::string addressBucket(std::string_view address) {
    std::string text(address); // inet_pton wants a terminated string
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, text.c_str(), bytes.data()) == 1) return std::string(bytes.begin(), bytes.begin() + 4);
    if (inet_pton(AF_INET6, text.c_str(), bytes.data()) == 1) {
        constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::equal(bytes.begin(), bytes.begin() + 12, kMapped)) return std::string(bytes.begin() + 12, bytes.end());
        return std::string(bytes.begin(), bytes.begin() + 8);
    }
    // The "?" and hash give a length other than the 4 or 8 bytes above, so such a key never equals
    // an address key.
    std::size_t hash = std::hash<std::string_view>()(address);
    std::string key = "?";
    key.append(reinterpret_cast<const char *>(&hash), sizeof hash);
    return key;
}

bool AddressLimiter::allow(std::string_view address, Clock::time_point now) {
    std::string bucket = addressBucket(address);
    Dropped dropped; // declared before the lock, so it is freed after the lock is released
    std::lock_guard lock(mutex_);
    turn(now, dropped);
    Window *window = take(std::move(bucket), now);
    if (!window || window->count >= perMinute_) return false;
    ++window->count;
    return true;
}

bool AddressLimiter::hasRoom(std::string_view address, Clock::time_point now) {
    std::string bucket = addressBucket(address);
    Dropped dropped;
    std::lock_guard lock(mutex_);
    turn(now, dropped);
    if (auto found = current_.find(bucket); found != current_.end()) return roomIn(found->second, now);
    // Same refusal as in take: a full generation turns away even an address that previous_ still
    // holds.
    if (current_.size() >= maxAddresses_) return false;
    auto old = previous_.find(bucket);
    return old != previous_.end() ? roomIn(old->second, now) : perMinute_ > 0;
}

void AddressLimiter::count(std::string_view address, Clock::time_point now) {
    std::string bucket = addressBucket(address);
    Dropped dropped;
    std::lock_guard lock(mutex_);
    turn(now, dropped);
    // With the generation full there is no window, and the request goes uncounted.
    if (Window *window = take(std::move(bucket), now)) ++window->count;
}

std::size_t AddressLimiter::tracked() {
    std::lock_guard lock(mutex_);
    return current_.size() + previous_.size();
}

void AddressLimiter::turn(Clock::time_point now, Dropped &dropped) {
    Clock::rep generation = std::chrono::duration_cast<std::chrono::minutes>(now.time_since_epoch()).count();
    if (generation == generation_) return;
    // dropped arrives empty, so this swap empties previous_, and the swap below then leaves
    // current_ empty for the new minute.
    dropped[0].swap(previous_);
    // A window lasts a minute, so one last used before the previous generation is over.
    if (generation == generation_ + 1) {
        previous_.swap(current_);
    } else {
        dropped[1].swap(current_);
    }
    generation_ = generation;
}

bool AddressLimiter::roomIn(const Window &window, Clock::time_point now) const {
    // A window past its minute counts as 0 here without being reset, which keeps hasRoom free of
    // changes.
    return (now - window.start < kMinute ? window.count : 0) < perMinute_;
}

AddressLimiter::Window *AddressLimiter::take(std::string bucket, Clock::time_point now) {
    auto found = current_.find(bucket);
    if (found == current_.end()) {
        if (current_.size() >= maxAddresses_) return nullptr;
        auto old = previous_.find(bucket);
        // Moving the node keeps start and count, so a turning clock minute gives no fresh budget:
        // a window begun at 10:00:50 still holds its count at 10:01:10 and restarts at 10:01:50.
        found = old != previous_.end() ? current_.insert(previous_.extract(old)).position // no allocation
                                       : current_.emplace(std::move(bucket), Window{now, 0}).first;
    }
    if (now - found->second.start >= kMinute) found->second = {now, 0};
    return &found->second;
}

} // namespace glintara::service
