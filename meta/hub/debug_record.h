#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "meta/catalogue.h"
#include "meta/season_calendar.h"
#include "meta/season_file.h"
#include "meta/track.h"
#include "meta/wallet_record.h"

namespace nimbra {

// What the debug record shows of the hub (its operation setNow is the hub's own).
struct DebugView {
    const WalletRecord &store;
    const std::optional<ActiveSeason> &season;
    const std::vector<TrackTier> &track;
    const std::vector<CatalogueItem> &items;
    const SeasonFile &file;
    std::string platform, updateStatus, dayKey;
};

// The record published as __nm in debug mode: store, season, track, items, file, platform,
// updateStatus and dayKey.
nlohmann::json debugJson(const DebugView &view);

} // namespace nimbra
