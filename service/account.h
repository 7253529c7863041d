#pragma once
#include <cstdint>
#include <optional>

#include "meta/holdings.h"
#include "service/store.h"

namespace glintara::service {

// What one account holds at most (and one request may send): far beyond any real player, but a
// bound on what every sync of the account reads and writes again.
constexpr std::size_t kMaxInventory = 10'000;
constexpr std::size_t kMaxSeasons = 500;      // season keys
constexpr std::size_t kMaxClaimedTiers = 500; // per season and track
constexpr nimbra::HoldingsBounds kAccountBounds{kMaxInventory, kMaxSeasons, kMaxClaimedTiers};

// What the store remembers per (keyHash, device): the last seq and what it changed the balance by
// (after the clamp, which may be less than its delta asked).
struct Applied {
    std::int64_t seq = 0;
    std::int64_t delta = 0;
};

// Lays a sync over the account, given this device's last applied sync, and gives the device's row
// to keep. Each seq adds its gems once: a retry of the same seq counts as if the seq had asked its
// new delta from the start, so a lost answer never doubles or loses gems. A join is new unless it
// retries the last seq. Nothing, and nothing changes, for any other seq below the last: it arrived
// after a later one, and its gems must come again under a new seq. Gems stay within 0 and a count;
// what the sync holds merges within the bounds above.
std::optional<Applied> applySync(Account &account, const std::optional<Applied> &last, const SyncCall &call);

} // namespace glintara::service
