#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nimbra {

// Progress on one season's reward track.
struct SeasonProgress {
    std::int64_t pts = 0;
    std::vector<std::int64_t> free, prem;            // claimed tier indices, in claiming order
    nlohmann::json extra = nlohmann::json::object(); // fields this build does not know
};

// The seven-day gift cycle.
struct DailyCycle {
    std::string last;       // day key of the last claim; empty before the first
    std::int64_t step = 0;  // the next gift's row
    std::int64_t total = 0; // gifts claimed ever
    nlohmann::json extra = nlohmann::json::object();
};

// What a player owns besides gems, on a device and in the service's account alike.
struct Holdings {
    std::vector<std::string> inv; // acquisition order, no duplicates
    std::map<std::string, SeasonProgress> seasons;
    DailyCycle daily;
};

// How much a merge may grow each part of the holdings.
struct HoldingsBounds {
    std::size_t inventory = std::numeric_limits<std::size_t>::max();
    std::size_t seasons = std::numeric_limits<std::size_t>::max();
    std::size_t claimedTiers = std::numeric_limits<std::size_t>::max(); // per season and track
};

// Lays `from` over `into`: the inventory's union in first-seen order, per season the larger pts
// and the union of claimed tiers, the daily cycle with the later `last` whole. Past the bounds
// nothing new is added; nothing held is ever dropped.
void mergeHoldings(Holdings &into, const Holdings &from, const HoldingsBounds &bounds);

} // namespace nimbra
