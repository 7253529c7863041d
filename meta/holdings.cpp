/*
 * Merges one set of holdings into another, part by part. Inventory and tiers are unions capped by
 * a bound, points take the maximum, and the daily cycle is taken whole or not at all. Merging the
 * same source twice changes nothing the second time.
 */
#include "meta/holdings.h"

#include <algorithm>
#include <unordered_set>

namespace nimbra {
namespace {

void mergeInventory(std::vector<std::string> &into, const std::vector<std::string> &from, std::size_t bound) {
    // A set keeps a union of thousands of items linear.
    std::unordered_set<std::string> held(into.begin(), into.end());
    for (const std::string &id : from) {
        // The bound stops additions only: a list already over it keeps its whole length.
        if (into.size() >= bound) return;
        if (held.insert(id).second) into.push_back(id);
    }
}

void mergeTiers(std::vector<std::int64_t> &into, const std::vector<std::int64_t> &from, std::size_t bound) {
    for (std::int64_t tier : from) {
        if (into.size() >= bound) return;
        if (std::find(into.begin(), into.end(), tier) == into.end()) into.push_back(tier);
    }
}

void mergeSeasons(std::map<std::string, SeasonProgress> &into, const std::map<std::string, SeasonProgress> &from,
                  const HoldingsBounds &bounds) {
    for (const auto &[key, theirs] : from) {
        auto mine = into.find(key);
        if (mine == into.end()) {
            // Skips just this new season; later keys may be ones we hold, and those must still
            // merge.
            if (into.size() >= bounds.seasons) continue;
            mine = into.emplace(key, SeasonProgress{}).first;
        }
        SeasonProgress &progress = mine->second;
        // The maximum, not the sum, since both sides may count the same points: 120 and 80 give
        // 120.
        progress.pts = std::max(progress.pts, theirs.pts);
        mergeTiers(progress.free, theirs.free, bounds.claimedTiers);
        mergeTiers(progress.prem, theirs.prem, bounds.claimedTiers);
    }
}

// A later cycle elsewhere wins whole; the same day or an earlier one leaves ours.
void mergeDaily(DailyCycle &into, const DailyCycle &from) {
    // Day keys are zero-padded, so text order is date order, and an empty `last` sorts before them
    // all.
    if (from.last.empty() || from.last <= into.last) return;
    into.last = from.last;
    into.step = from.step;
    into.total = from.total;
}

} // namespace

void mergeHoldings(Holdings &into, const Holdings &from, const HoldingsBounds &bounds) {
    mergeInventory(into.inv, from.inv, bounds.inventory);
    mergeSeasons(into.seasons, from.seasons, bounds);
    mergeDaily(into.daily, from.daily);
}

} // namespace nimbra
