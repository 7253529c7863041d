#pragma once
#include <cstdint>
#include <optional>

#include "service/store.h"

namespace glintara::service {

// What one account holds at most (and one request may send): far beyond any real player, but a
// bound on what every sync of the account reads and writes again.
constexpr std::size_t kMaxInventory = 10'000;
constexpr std::size_t kMaxSeasons = 500;      // season keys
constexpr std::size_t kMaxClaimedTiers = 500; // per season and track

// What the store remembers per (keyHash, device): the last seq and the delta applied with it.
struct Applied {
    std::int64_t seq = 0;
    std::int64_t delta = 0;
};

// Gems a sync adds, given what this device's last applied sync was. A retry of the same seq adds
// only what its delta grew by, so a lost answer never doubles or loses gems; an older seq adds 0.
std::int64_t gemsToAdd(const std::optional<Applied> &last, std::int64_t seq, std::int64_t delta, bool join);

// The row to keep after the sync: unchanged for a stale duplicate, else (seq, delta).
Applied appliedAfter(const std::optional<Applied> &last, std::int64_t seq, std::int64_t delta, bool join);

// Inventory union in first-seen order, season pts the larger and claimed tiers the union,
// the daily cycle with the later `last`. Gems are not touched. Past the bounds above nothing new
// is added; nothing held is ever dropped.
void mergeInto(Holdings &account, const Holdings &sent);

// Adds gems, never going below 0 nor past what a count may hold.
std::int64_t addGems(std::int64_t balance, std::int64_t add);

} // namespace glintara::service
