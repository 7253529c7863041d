#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace glintara::service {

// The open connections, capped in all and per client address. When a new one would pass a cap,
// the oldest idle kept-alive connection under that cap is closed to make room; with none idle,
// the new one is refused. Thread-safe.
class ConnectionTable {
public:
    using Id = std::uint64_t;
    // Called outside the table's lock to close a connection the table has let go of: closing may
    // end the connection, whose end removes it from the table.
    using Close = std::function<void()>;

    // perAddress 0: no cap per address (behind a balancer every connection comes from it).
    ConnectionTable(std::size_t total, std::size_t perAddress) : total_(total), perAddress_(perAddress) {}

    // The new connection's id, or nothing when it is refused.
    std::optional<Id> open(const std::string &address, Close close);
    // Between requests; a busy connection is never closed to make room.
    void idle(Id id);
    void busy(Id id);
    // Gone; nothing when the table already let it go.
    void remove(Id id);
    // Calls every connection's Close, for a stop.
    void closeAll();
    std::size_t size();

private:
    struct Entry {
        std::string address;
        Close close;
        std::optional<std::uint64_t> idleSince; // a tick of idle order
    };
    struct Address {
        std::size_t open = 0;
        std::map<std::uint64_t, Id> idle; // by idle order
    };
    // The connection idle longest among `idle`.
    static std::optional<Id> firstIdle(const std::map<std::uint64_t, Id> &idle);
    std::optional<Id> admit(const std::string &address, Close close, std::vector<Close> &evicted);
    // Out of the table; its Close, for the caller to run once the lock is released.
    Close letGo(Id id);
    void forget(Id id);

    const std::size_t total_, perAddress_;
    std::mutex mutex_;
    Id nextId_ = 1;
    std::uint64_t nextTick_ = 1;
    std::unordered_map<Id, Entry> entries_;
    std::unordered_map<std::string, Address> addresses_;
    std::map<std::uint64_t, Id> idle_;
};

} // namespace glintara::service
