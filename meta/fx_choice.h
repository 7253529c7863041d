#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/catalogue.h"
#include "meta/palette.h"
#include "meta/season_file.h"

namespace nimbra {

// What the effects overlay is set to.
struct FxSetting {
    std::string kind; // a season's particles, or "none"
    Palette palette;
    bool gold = false;
    bool operator==(const FxSetting &) const = default;
};

// The effect for the player's choice (`fx` of the wallet: "auto", "off" or an item id): an owned
// effect item runs its season's effect, golden when deluxe, the supporter sparkle runs gold stars;
// anything else runs the running season's effect, or none without one.
FxSetting chooseFx(std::string_view choice, const std::vector<std::string> &inventory,
                   const std::vector<CatalogueItem> &catalogue, const SeasonFile &file,
                   const std::optional<SeasonEntry> &running);

} // namespace nimbra
