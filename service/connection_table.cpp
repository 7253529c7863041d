/*
 * Tracks open connections in entries_, with a count per client address, and lists the idle ones
 * twice: in idle_ and under their address, both by the same tick. The lowest tick is the longest
 * idle, so making room takes the first entry of whichever map belongs to the full cap. The mutex
 * guards all of this, and Close callbacks run only after it is released.
 */
#include "service/connection_table.h"

namespace glintara::service {

std::optional<ConnectionTable::Id> ConnectionTable::open(const std::string &address, Close close) {
    std::vector<Close> evicted;
    std::optional<Id> id = admit(address, std::move(close), evicted);
    // A Close may lead to remove(), which takes the same non-recursive mutex, so it must not run
    // inside admit().
    for (Close &evict : evicted) evict();
    return id;
}

std::optional<ConnectionTable::Id> ConnectionTable::admit(const std::string &address, Close close,
                                                          std::vector<Close> &evicted) {
    std::lock_guard lock(mutex_);
    auto found = addresses_.find(address);
    if (perAddress_ > 0 && found != addresses_.end() && found->second.open >= perAddress_) {
        std::optional<Id> oldest = firstIdle(found->second.idle);
        if (!oldest) return std::nullopt;
        evicted.push_back(letGo(*oldest));
    }
    // Letting one go for the address cap already brought the size below total_, so one open()
    // evicts at most one connection.
    if (entries_.size() >= total_) {
        std::optional<Id> oldest = firstIdle(idle_);
        if (!oldest) return std::nullopt;
        evicted.push_back(letGo(*oldest));
    }
    Id id = nextId_++;
    entries_.emplace(id, Entry{address, std::move(close), std::nullopt});
    // Looked up afresh, since letGo() erases the address's record when its last connection goes,
    // as with a cap of 1.
    ++addresses_[address].open;
    return id;
}

void ConnectionTable::idle(Id id) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(id);
    // A second call keeps the first tick, so the connection holds its place in the idle order.
    if (found == entries_.end() || found->second.idleSince) return;
    std::uint64_t tick = nextTick_++;
    found->second.idleSince = tick;
    idle_.emplace(tick, id);
    addresses_[found->second.address].idle.emplace(tick, id);
}

void ConnectionTable::busy(Id id) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(id);
    if (found == entries_.end() || !found->second.idleSince) return;
    idle_.erase(*found->second.idleSince);
    addresses_[found->second.address].idle.erase(*found->second.idleSince);
    found->second.idleSince.reset();
}

void ConnectionTable::remove(Id id) {
    std::lock_guard lock(mutex_);
    forget(id);
}

void ConnectionTable::closeAll() {
    std::vector<Close> closes;
    {
        std::lock_guard lock(mutex_);
        // Copied, not moved: the entries stay until remove() is called for them.
        for (const auto &[id, entry] : entries_) closes.push_back(entry.close);
    }
    for (Close &close : closes) close();
}

std::size_t ConnectionTable::size() {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<ConnectionTable::Id> ConnectionTable::firstIdle(const std::map<std::uint64_t, Id> &idle) {
    if (idle.empty()) return std::nullopt;
    return idle.begin()->second;
}

ConnectionTable::Close ConnectionTable::letGo(Id id) {
    // Taken out before its Close runs, so its room is free for the new connection at once.
    Close close = std::move(entries_.at(id).close);
    forget(id);
    return close;
}

void ConnectionTable::forget(Id id) {
    auto found = entries_.find(id);
    if (found == entries_.end()) return;
    auto address = addresses_.find(found->second.address);
    if (found->second.idleSince) {
        idle_.erase(*found->second.idleSince);
        address->second.idle.erase(*found->second.idleSince);
    }
    // Dropping the record at zero keeps addresses_ from growing with every address ever seen.
    if (--address->second.open == 0) addresses_.erase(address);
    entries_.erase(found);
}

} // namespace glintara::service
