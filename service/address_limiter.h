#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace glintara::service {

// What one subscriber holds of the address space, as a short key: an IPv4 address (an IPv4-mapped
// IPv6 one counts as that address) or an IPv6 /64, which a provider gives one household whole.
// Text that is neither (a balancer's odd entry) is keyed by its hash, so no key grows with it.
std::string addressBucket(std::string_view address);

// Requests per client address and minute, for what anyone could otherwise repeat without end:
// joins (each tries a typed key), hellos and new accounts (each keeps a row). The counts live in
// fixed minute windows; when the minute turns the finished window is dropped whole, so a call
// costs the same however many addresses came before it. A window tracks at most `maxAddresses`;
// past that, addresses it has not seen are refused until the minute turns, which bounds memory
// when a flood comes from a whole range of addresses.
class AddressLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxAddresses = 100'000;

    explicit AddressLimiter(int perMinute, std::size_t maxAddresses = kMaxAddresses)
        : perMinute_(perMinute), maxAddresses_(maxAddresses) {}

    // Counts the request; false, and nothing counted, when the address has used up its minute.
    bool allow(std::string_view address, Clock::time_point now = Clock::now());
    // Whether the address has budget left, counting nothing: for a request that only costs when
    // it turns out to create something.
    bool hasRoom(std::string_view address, Clock::time_point now = Clock::now());
    // Counts what already happened, even past the budget (two requests may both have had room).
    void count(std::string_view address, Clock::time_point now = Clock::now());
    // The addresses the current minute tracks.
    std::size_t tracked();

private:
    using Counts = std::unordered_map<std::string, int>;
    // Moves to `now`'s minute; a finished window goes to `finished`, for the caller to free once
    // the lock is released.
    void turn(Clock::time_point now, Counts &finished);
    // The address's count in the current minute, added at 0 when there is room; null when not.
    int *slot(std::string bucket, bool add);

    const int perMinute_;
    const std::size_t maxAddresses_;
    std::mutex mutex_;
    Clock::rep minute_ = -1;
    Counts counts_;
};

} // namespace glintara::service
