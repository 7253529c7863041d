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

// What the store remembers per (keyHash, device): the last seq and the delta applied with it.
struct Applied {
    std::int64_t seq = 0;
    std::int64_t delta = 0;
};

// Lays a sync over the account, given this device's last applied sync, and gives the device's row
// to keep. Each seq adds its gems once: a retry of the same seq adds only what its delta grew by,
// so a lost answer never doubles or loses gems, and an older seq adds nothing; a join starts the
// count again. Gems stay within 0 and a count; what the sync holds merges within the bounds above.
Applied applySync(Account &account, const std::optional<Applied> &last, const SyncCall &call);

} // namespace glintara::service
