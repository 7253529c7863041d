#include <algorithm>
#include <cmath>

#include "game/map/level_map.h"
#include "game/map/map_geometry.h"
#include "base/ports/pointer.h"

namespace glintara {
namespace {

constexpr double kTapRadius = 34; // a tap this close to a node's centre hits it

// Nodes near the top level, in increasing order; the first one close enough is hit.
MapTap hit(const MapState &map, const MapView &view, double x, double y) {
    for (int e = std::max(1, view.top - 30); e <= view.top + 25; ++e) {
        double ny = nodeY(view.H, map.offset, e);
        if (!nodeInClear(e, ny, view.top, view.clear)) continue; // under the HUD: not shown
        double dx = x - nodeX(view.W, e), dy = y - ny;
        if (std::hypot(dx, dy) < kTapRadius) return {e <= view.top ? MapTap::Open : MapTap::Nope, e};
    }
    return {};
}

} // namespace

void mapPress(MapState &map, double x, double y, double nowMs) {
    map.drag = MapDrag{x, y, map.offset, nowMs};
    map.fling = 0;
}

void mapMove(MapState &map, const MapView &view, double y) {
    if (!map.drag) return;
    map.offset = map.drag->offset + (y - map.drag->y);
    clampScroll(map, view.top);
}

MapTap mapRelease(MapState &map, const MapView &view, double x, double y, double nowMs) {
    if (!map.drag) return {};
    MapDrag d = *map.drag;
    map.drag.reset();
    if (std::hypot(x - d.x, y - d.y) > kTapSlop) {
        // Even a slow drag flings a little; the speed is damped to feel heavy.
        double seconds = std::max(0.05, (nowMs - d.atMs) / 1000);
        map.fling = (y - d.y) / seconds * 0.4;
        return {};
    }
    return hit(map, view, x, y);
}

} // namespace glintara
