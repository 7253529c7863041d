/*
 * Paints back to front, each layer over the last: gradient, frame, scatter, central motif. The
 * drawing alpha is shared canvas state, so it goes back to 1 before the last motif.
 */
#include "meta/draw/tile.h"

#include <algorithm>

#include "meta/draw/motif.h"

namespace nimbra {

void paintTile(glintara::Canvas &g, double w, double h, const Palette &palette, std::string_view motif,
               std::string_view style) {
    double side = std::min(w, h);
    int gradient = g.linearGradient(0, 0, w, h);
    g.colorStop(gradient, 0, palette.base);
    g.colorStop(gradient, 1, palette.deep);
    g.fillGradient(gradient);
    g.beginPath();
    g.roundRect(0, 0, w, h, side * 0.16);
    g.fill();
    if (style == "deluxe" || style == "supporter") {
        g.strokeStyle("#ffe48a");
        // At least 2 wide: w = 30 gives 2 instead of 1.5, w = 100 gives 5.
        g.lineWidth(std::max(2.0, w * 0.05));
        g.beginPath();
        g.roundRect(2, 2, w - 4, h - 4, side * 0.14);
        g.stroke();
    }
    // The scatter's places come from two strides over a hundred: (0, 0), (0.37, 0.61), (0.74, 0.22)...
    g.globalAlpha(0.18);
    for (int a = 0; a < 6; ++a) {
        // Both products wrap at 100, so a = 3 gives 11 and 83, the point (0.11 w, 0.83 h).
        drawMotif(g, motif, (a * 37 % 100) / 100.0 * w, (a * 61 % 100) / 100.0 * h, w * 0.12, palette.light);
    }
    g.globalAlpha(1);
    drawMotif(g, motif, w / 2, h / 2, side * 0.3, palette.light, palette.accent);
}

} // namespace nimbra
