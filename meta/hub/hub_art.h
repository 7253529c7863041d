#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "base/ports/canvas.h"
#include "meta/catalogue.h"
#include "meta/fx_choice.h"
#include "meta/palette.h"
#include "meta/season_file.h"
#include "meta/wallet_record.h"

namespace nimbra {

// The hub's one spot for the tile painter and the choice of effect.
void paintArt(glintara::Canvas &g, double w, double h, const Palette &palette, std::string_view motif,
              std::string_view style);
FxSetting pickFx(const WalletRecord &wallet, const std::vector<CatalogueItem> &items, const SeasonFile &file,
                 const std::optional<SeasonEntry> &running);

} // namespace nimbra
