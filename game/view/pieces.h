#pragma once
#include <string>

#include "engine/cell.h"
#include "base/ports/canvas.h"
#include "game/view/sprite.h"

namespace glintara {

// The five rainbow colours of the rainbow orb and its beam, whatever the look.
inline constexpr const char *kRainbow[5] = {"#ff4d5e", "#ffd23a", "#38d16b", "#3aa0ff", "#d65cff"};

// One gem of size S centred at (x, y); `tile` is the picture or null for the
// stand-in disc; `alpha` is the sprite's opacity; `t` the view clock.
void drawGem(Canvas &ctx, Special sp, const std::string &color, const Image *tile, double x, double y, double S,
             double t, double alpha);

// The chains and padlock over a locked cell centred at (x, y).
void drawLock(Canvas &ctx, double x, double y, double cs);

// Where a beam sits on screen: the board's corner, cell size and the beam's cell centre.
struct BeamPlace {
    double bx, by, cs, x, y;
};

void drawBeam(Canvas &ctx, const BeamFx &beam, const BeamPlace &at, const std::string &glow);

} // namespace glintara
