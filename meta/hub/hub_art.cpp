/*
 * Forwards to the tile painter and the effect choice, so hub code needs one header for both;
 * pickFx takes choice and inventory from the same wallet.
 */
#include "meta/hub/hub_art.h"

#include "meta/draw/tile.h"

namespace nimbra {

void paintArt(glintara::Canvas &g, double w, double h, const Palette &palette, std::string_view motif,
              std::string_view style) {
    paintTile(g, w, h, palette, motif, style);
}

FxSetting pickFx(const WalletRecord &wallet, const std::vector<CatalogueItem> &items, const SeasonFile &file,
                 const std::optional<SeasonEntry> &running) {
    return chooseFx(wallet.fx, wallet.inv, items, file, running);
}

} // namespace nimbra
