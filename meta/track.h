#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "meta/catalogue.h"
#include "meta/reward.h"
#include "meta/season_calendar.h"

namespace nimbra {

// One rung of the season reward track.
struct TrackTier {
    int pts = 0; // points needed, at least 1
    Reward free;
    std::optional<Reward> premium; // the gold column
};

// The ten tiers of a running season; coin rewards when the host names a coin.
std::vector<TrackTier> buildTrack(const ActiveSeason &season, const std::vector<LookSlot> &slots,
                                  const std::optional<std::string> &coinName);
nlohmann::json trackTierJson(const TrackTier &tier);

} // namespace nimbra
