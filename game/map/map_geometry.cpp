/*
 * Turns level numbers and a scroll offset into page positions and sizes, and back into the span of
 * levels to draw.
 */
#include "game/map/map_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/level.h"

namespace glintara {

double nodeX(double W, int e) { return W / 2 + std::sin(0.9 * e) * std::min(0.28 * W, 150.0); }

double nodeY(double H, double offset, int e) { return H - kMapBottom - (e - 1) * kMapStep + offset; }

double nodeRadius(int e, int top, double seconds) {
    return (e == top ? 30 + 2 * std::sin(4 * seconds) : 26) * (isHardLevel(e) ? 1.15 : 1);
}

// 32 is the pulse's peak, 30 + 2, so the reach does not vary with time.
double nodeReachUp(int e, int top) { return (e == top ? 32 : 26) * (isHardLevel(e) ? 1.15 : 1); }

// The stars hang 4 below the rim and reach 8 further.
double nodeReachDown(int e, int top) { return nodeReachUp(e, top) + 12; }

// Inverts nodeY at H / 2: with H 800 and offset 0, 240 / 92 + 0.5 is 3.1, so row 3, level 4.
int middleLevel(double H, double offset) {
    double rows = std::floor((offset + H / 2 - kMapBottom) / kMapStep + 0.5);
    return std::max(1, static_cast<int>(rows) + 1);
}

LevelRange drawnRange(double H, double offset) {
    int m = middleLevel(H, offset);
    return {std::max(1, m - kMapReach), m + kMapReach};
}

} // namespace glintara
