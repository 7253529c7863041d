/*
 * Moves the scroll offset for jumps, the wheel and flings, each ending in clampScroll.
 */
#include <algorithm>
#include <cmath>

#include "game/map/level_map.h"
#include "game/map/map_geometry.h"
#include "game/map/map_motion.h"

namespace glintara {

// The highest offset lets level top + 25 rise to where level 1 starts.
void clampScroll(MapState &map, int top) { map.offset = std::clamp(map.offset, 0.0, (top + 24) * kMapStep); }

void scrollToLevel(MapState &map, const MapView &view, int e) {
    // nodeY solved for y = 0.55 * H: with H 800, level 10 needs 828 - 640 + 440 = 628.
    map.offset = (e - 1) * kMapStep - (view.H - kMapBottom) + 0.55 * view.H;
    clampScroll(map, view.top);
}

void mapWheel(MapState &map, const MapView &view, double deltaY) {
    map.offset -= deltaY;
    clampScroll(map, view.top);
}

void applyFling(MapState &map, int top, double dt) {
    map.offset += map.fling * dt;
    // The power of dt makes the decay independent of the frame rate.
    map.fling *= std::pow(0.04, dt);
    clampScroll(map, top);
}

} // namespace glintara
