#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "meta/season_calendar.h"

namespace nimbra {

// What the menu bar shows.
struct MenuBarView {
    std::optional<ActiveSeason> season;
    std::size_t claimable = 0; // track rewards waiting
    bool dailyReady = false;
    std::int64_t gems = 0;
};

// The bar the game places on its map screen: season button, daily gift, shop and gems.
std::string menuBarHtml(const MenuBarView &view);

} // namespace nimbra
