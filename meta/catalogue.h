#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/ports/meta_layer.h"
#include "meta/palette.h"
#include "meta/season_file.h"

namespace nimbra {

using glintara::LookSlot;

// One cosmetic: a look for a host slot, or an effect (slot "fx").
struct CatalogueItem {
    std::string id, slot, name;
    Palette palette;
    std::string motif;
    std::string style; // "season", "night", "deluxe", "shop" or "supporter"
    std::optional<std::string> season;
    std::optional<int> gems; // shop price; no price, no sale
    std::optional<std::string> note;
};

std::vector<CatalogueItem> buildCatalogue(const std::vector<LookSlot> &slots, const std::vector<SeasonEntry> &seasons);
// Optional fields absent when unset.
nlohmann::json catalogueItemJson(const CatalogueItem &item);
// This game's slots: board and sparkle.
const std::vector<LookSlot> &gameSlots();

} // namespace nimbra
