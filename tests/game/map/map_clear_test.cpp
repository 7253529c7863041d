// The map never shows a level under the HUD: only nodes whole inside the clear band are drawn,
// tapped or listed.
#include <gtest/gtest.h>

#include "game/map/level_map.h"
#include "game/map/map_geometry.h"

namespace glintara {
namespace {

TEST(MapClear, OnlyNodesWholeInsideTheBandAreShownAndTapped) {
    MapState map;
    MapView view{1100, 800, 40, MapClear{120, 720}};
    scrollToLevel(map, view, 40);
    std::vector<MapNode> nodes = shownNodes(map, view, 0);
    ASSERT_FALSE(nodes.empty());
    for (const MapNode &n : nodes) {
        EXPECT_GE(n.y - nodeReachUp(n.n, 40), 120) << n.n;
        EXPECT_LE(n.y + nodeReachDown(n.n, 40), 720) << n.n;
    }
    // Every level the band could hold is there: none missing between the first and the last.
    EXPECT_EQ(nodes.back().n - nodes.front().n + 1, static_cast<int>(nodes.size()));
    int below = nodes.front().n - 1, above = nodes.back().n + 1;
    for (int e : {below, above}) {
        double y = nodeY(view.H, map.offset, e);
        EXPECT_FALSE(nodeInClear(e, y, 40, view.clear)) << e;
        mapPress(map, nodeX(view.W, e), y, 0);
        EXPECT_EQ(mapRelease(map, view, nodeX(view.W, e), y, 10).kind, MapTap::None)
            << "level " << e << " is under the HUD";
    }
    const MapNode &in = nodes.front();
    mapPress(map, in.x, in.y, 0);
    MapTap tap = mapRelease(map, view, in.x, in.y, 10);
    EXPECT_EQ(tap.kind, MapTap::Open);
    EXPECT_EQ(tap.level, in.n);
}

TEST(MapClear, WithoutAHudTheWholeScreenShows) {
    MapState map;
    MapView view{390, 844, 1};
    std::vector<MapNode> nodes = shownNodes(map, view, 0);
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes.front().n, 1);
    EXPECT_DOUBLE_EQ(nodes.front().y, 844 - 160);
    EXPECT_DOUBLE_EQ(nodes.front().r, 30 + 2 * 0.0) << "the current level, at its pulse's middle";
    for (const MapNode &n : nodes) EXPECT_GE(n.y - n.r, 0);
}

} // namespace
} // namespace glintara
