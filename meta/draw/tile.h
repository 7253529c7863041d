#pragma once
#include <string_view>

#include "base/ports/canvas.h"
#include "meta/palette.h"

namespace nimbra {

// The square picture of a season or an item: a gradient card, a gold frame for the "deluxe" and
// "supporter" styles, a faint scatter of the motif and the motif in the middle.
void paintTile(glintara::Canvas &g, double w, double h, const Palette &palette, std::string_view motif,
               std::string_view style);

} // namespace nimbra
