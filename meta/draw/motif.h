#pragma once
#include <string_view>

#include "base/ports/canvas.h"

namespace nimbra {

// Builds (does not fill) a closed star path whose first point is straight above the centre.
void drawStar(glintara::Canvas &g, double cx, double cy, double radius, int points = 5, double inner = 0.45);

// Whether `motif` is one of the thirteen the painter knows.
bool isMotif(std::string_view motif);

// Draws one motif centred at (x, y), lengths in multiples of r; a name it does not know draws nothing.
void drawMotif(glintara::Canvas &g, std::string_view motif, double x, double y, double r, std::string_view colour,
               std::string_view colour2);
inline void drawMotif(glintara::Canvas &g, std::string_view motif, double x, double y, double r,
                      std::string_view colour) {
    drawMotif(g, motif, x, y, r, colour, colour);
}

} // namespace nimbra
