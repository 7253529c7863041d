#include "game/map/map_geometry.h"

#include <algorithm>
#include <cmath>

namespace glintara {

double nodeX(double W, int e) { return W / 2 + std::sin(0.9 * e) * std::min(0.28 * W, 150.0); }

double nodeY(double H, double offset, int e) { return H - kMapBottom - (e - 1) * kMapStep + offset; }

int middleLevel(double H, double offset) {
    double rows = std::floor((offset + H / 2 - kMapBottom) / kMapStep + 0.5);
    return std::max(1, static_cast<int>(rows) + 1);
}

LevelRange drawnRange(double H, double offset) {
    int m = middleLevel(H, offset);
    return {std::max(1, m - kMapReach), m + kMapReach};
}

} // namespace glintara
