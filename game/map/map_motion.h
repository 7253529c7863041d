#pragma once
#include "game/map/level_map.h"

namespace glintara {

// The map's own time step: the seconds since its last drawing, at most 0.1.
double mapDt(const MapState &map, double nowMs);

// Moves the offset by the fling and lets the fling keep 4 % of its speed per
// second. It is not stopped at the ends of the map; it decays there.
void applyFling(MapState &map, int top, double dt);

} // namespace glintara
