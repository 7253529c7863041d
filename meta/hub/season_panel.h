#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meta/catalogue.h"
#include "meta/season_calendar.h"
#include "meta/track.h"
#include "meta/wallet_record.h"

namespace nimbra {

// What the season panel shows.
struct SeasonPanelView {
    std::int64_t gems = 0;
    std::string title; // the game's display title
    std::optional<ActiveSeason> season;
    std::vector<TrackTier> track;
    SeasonProgress progress;   // of the running season
    std::size_t claimable = 0; // rewards claimable now
    std::optional<NextEvent> next;
};

std::string seasonPanelHtml(const SeasonPanelView &view, const std::vector<CatalogueItem> &items);

} // namespace nimbra
