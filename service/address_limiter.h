#pragma once
#include <array>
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
// joins (each tries a typed key), hellos and new accounts (each keeps a row). An address's minute
// starts with its first request. The windows live in two generations, one per clock minute: a
// window is found in the current one or carried over from the previous one, and when the minute
// turns the generation before is dropped whole, so a call costs the same however many addresses
// came before it. A generation holds at most `maxAddresses`; past that, addresses it does not hold
// are refused until the minute turns, which bounds memory when a flood comes from a whole range
// of addresses.
class AddressLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxAddresses = 50'000;

    explicit AddressLimiter(int perMinute, std::size_t maxAddresses = kMaxAddresses)
        : perMinute_(perMinute), maxAddresses_(maxAddresses) {}

    // Counts the request; false, and nothing counted, when the address has used up its minute.
    bool allow(std::string_view address, Clock::time_point now = Clock::now());
    // Whether the address has budget left, counting nothing: for a request that only costs when
    // it turns out to create something.
    bool hasRoom(std::string_view address, Clock::time_point now = Clock::now());
    // Counts what already happened, even past the budget (two requests may both have had room).
    void count(std::string_view address, Clock::time_point now = Clock::now());
    // The addresses both generations hold.
    std::size_t tracked();

private:
    struct Window {
        Clock::time_point start;
        int count = 0;
    };
    using Windows = std::unordered_map<std::string, Window>;
    using Dropped = std::array<Windows, 2>;

    // Moves to `now`'s minute; the generations that ended go to `dropped`, for the caller to free
    // once the lock is released.
    void turn(Clock::time_point now, Dropped &dropped);
    bool roomIn(const Window &window, Clock::time_point now) const;
    // The address's window in the current generation, carried over or new, started afresh when its
    // minute is over; null when the generation is full.
    Window *take(std::string bucket, Clock::time_point now);

    const int perMinute_;
    const std::size_t maxAddresses_;
    std::mutex mutex_;
    Clock::rep generation_ = 0;
    Windows current_, previous_;
};

} // namespace glintara::service
