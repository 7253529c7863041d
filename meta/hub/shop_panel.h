#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "meta/catalogue.h"
#include "meta/hub/panels.h"
#include "meta/season_calendar.h"
#include "meta/wallet_record.h"

namespace nimbra {

// What the shop panel shows.
struct ShopView {
    ShopTab tab = ShopTab::Looks;
    std::vector<LookSlot> slots; // the host's, in display order
    std::optional<ActiveSeason> season;
    std::optional<std::string> shownKey; // the display key while the key is on
};

std::string shopPanelHtml(const ShopView &view, const WalletRecord &wallet, const std::vector<CatalogueItem> &items);

} // namespace nimbra
