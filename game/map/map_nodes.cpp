/*
 * Works out which level nodes lie whole within the visible band.
 */
#include <algorithm>

#include "game/map/level_map.h"
#include "game/map/map_geometry.h"

namespace glintara {

// Tests the largest reach, not the pulsing radius, so the current node cannot blink in and out at
// the band's edge.
bool nodeInClear(int e, double y, int top, const MapClear &clear) {
    return y - nodeReachUp(e, top) >= clear.top && y + nodeReachDown(e, top) <= clear.bottom;
}

std::vector<MapNode> shownNodes(const MapState &map, const MapView &view, double nowMs) {
    std::vector<MapNode> out;
    // The band is infinite by default, so it is cut to the screen here.
    MapClear onScreen{std::max(0.0, view.clear.top), std::min(view.H, view.clear.bottom)};
    LevelRange range = drawnRange(view.H, map.offset);
    for (int e = range.first; e <= range.last; ++e) {
        double y = nodeY(view.H, map.offset, e);
        if (nodeInClear(e, y, view.top, onScreen))
            out.push_back({e, nodeX(view.W, e), y, nodeRadius(e, view.top, nowMs / 1000)});
    }
    return out;
}

} // namespace glintara
