/*
 * Decides when the map is drawn again and how much time that drawing advances.
 */
#include <algorithm>
#include <cmath>

#include "game/map/level_map.h"
#include "game/map/map_motion.h"

namespace glintara {

constexpr double kStillRedrawMs = 66; // keeps the current node's pulse going

bool mapDue(const MapState &map, double nowMs) {
    return std::abs(map.fling) > 1 || map.offset != map.drawnOffset || map.drag.has_value() ||
           nowMs < map.fadeUntilMs || nowMs - map.drawnAtMs > kStillRedrawMs;
}

// The cap keeps a fling from leaping after a long gap between drawings.
double mapDt(const MapState &map, double nowMs) { return std::clamp((nowMs - map.drawnAtMs) / 1000, 0.0, 0.1); }

} // namespace glintara
