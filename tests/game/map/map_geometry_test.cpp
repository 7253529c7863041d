#include "game/map/map_geometry.h"

#include <cmath>

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(MapGeometry, NodesWindAlongASine) {
    EXPECT_DOUBLE_EQ(nodeX(1100, 1), 550 + std::sin(0.9) * 150); // wide: 150 at most
    EXPECT_DOUBLE_EQ(nodeX(400, 2), 200 + std::sin(1.8) * 112);  // narrow: 28 % of the width
    EXPECT_EQ(nodeY(800, 0, 1), 640);
    EXPECT_EQ(nodeY(800, 0, 3), 640 - 184);
    EXPECT_EQ(nodeY(800, 92, 2), 640); // one level of scroll brings level 2 down to level 1's place
}

TEST(MapGeometry, MiddleLevelIsTheNodeNearestHalfHeight) {
    struct Case {
        double H, offset;
        int middle;
    } cases[] = {
        {800, 0, 4},                        // (400 - 160) / 92 = 2.6
        {800, 10, 4},         {800, 40, 4}, // 3.04
        {800, 90, 5},                       // 3.59
        {320, 0, 1},          {200, 0, 1},  // the middle lies below level 1
        {800, 92 * 100, 104},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(middleLevel(c.H, c.offset), c.middle) << c.H << " " << c.offset;
        // No other node lies nearer the middle.
        double d = std::abs(nodeY(c.H, c.offset, c.middle) - c.H / 2);
        if (c.middle > 1) { EXPECT_LE(d, std::abs(nodeY(c.H, c.offset, c.middle - 1) - c.H / 2) + 1e-9); }
        EXPECT_LE(d, std::abs(nodeY(c.H, c.offset, c.middle + 1) - c.H / 2) + 1e-9);
    }
}

TEST(MapGeometry, DrawnRangeCoversTheScreenWithAtMostTwentyFiveLevels) {
    for (double H : {520.0, 800.0, 1400.0}) {
        for (double offset : {0.0, 37.0, 500.0, 2300.0, 9200.5, 123456.0}) {
            LevelRange r = drawnRange(H, offset);
            EXPECT_LE(r.last - r.first + 1, 25);
            EXPECT_GE(r.first, 1);
            // Every node between the bottom and the top edge, with its radius, is drawn.
            for (int e = 1; e < r.last + 100; ++e) {
                double y = nodeY(H, offset, e);
                if (y > -30 && y < H + 30) {
                    EXPECT_TRUE(e >= r.first && e <= r.last) << H << " " << offset << " " << e;
                }
            }
        }
    }
    LevelRange bottom = drawnRange(800, 0);
    EXPECT_EQ(bottom.first, 1);
    EXPECT_EQ(bottom.last, 16);
    LevelRange high = drawnRange(800, 92 * 100);
    EXPECT_EQ(high.first, 92);
    EXPECT_EQ(high.last, 116);
}

} // namespace
} // namespace glintara
