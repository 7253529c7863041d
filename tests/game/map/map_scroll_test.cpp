/*
 * Checks how the map's scroll offset moves and how a press ends, by calling the motion functions
 * on a bare MapState with no canvas. The offset is the shared state: the wheel, a drag, a fling
 * and a jump to a level all change it, and each is held between 0 and (top + 24) * 92. A press has
 * to come before a move or a release, and the release turns it into either a tap on a level or a
 * fling that later steps carry on. The last tests cover when a frame is due and how long its time
 * step is.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "game/map/level_map.h"
#include "game/map/map_geometry.h"
#include "game/map/map_motion.h"

namespace glintara {
namespace {

// Level 12 is the highest unlocked one, so the scroll ends at (12 + 24) * 92 = 3312. No clear band
// is given, so no HUD hides a node from the taps below.
const MapView kView{1100, 800, 12};

TEST(MapScroll, ClampsBetweenLevelOneAndTwentyFiveAboveTop) {
    struct Case {
        int top;
        double offset, want;
    } cases[] = {
        {1, -50, 0},      {1, 100, 100},    {1, 5000, 2300}, // level 26 stands where level 1 starts
        {40, 5000, 5000}, {40, 6000, 5888},                  // (40 + 24) * 92
    };
    for (const Case &c : cases) {
        MapState map;
        map.offset = c.offset;
        clampScroll(map, c.top);
        EXPECT_EQ(map.offset, c.want) << c.top << " " << c.offset;
    }
    // The same two ends in screen terms: with top 1 the offset stops at 25 * 92 = 2300, which puts
    // level 26 at 640 - 2300 + 2300 = 640.
    MapState map;
    map.offset = 1e9;
    clampScroll(map, 1);
    EXPECT_EQ(nodeY(800, map.offset, 26), 800 - 160);
    map.offset = -1;
    clampScroll(map, 1);
    EXPECT_EQ(nodeY(800, map.offset, 1), 800 - 160);
}

TEST(MapScroll, ScrollToLevelPutsItAtFiftyFivePerCent) {
    MapState map;
    MapView view{1100, 800, 40};
    scrollToLevel(map, view, 30);
    // Level 30 lies 29 * 92 = 2668 above level 1's place at 640, and 440 is 55 % of 800, so the
    // offset is 2468, well under the clamp at 5888.
    EXPECT_DOUBLE_EQ(map.offset, 29 * 92 - 640 + 440);
    EXPECT_DOUBLE_EQ(nodeY(view.H, map.offset, 30), 0.55 * 800);

    // Near the bottom the clamp wins: level 1 stays 160 above the edge.
    scrollToLevel(map, view, 1);
    EXPECT_EQ(map.offset, 0);
    // Far above the top level the clamp wins too.
    scrollToLevel(map, view, 500);
    EXPECT_EQ(map.offset, 64 * 92);
}

TEST(MapScroll, WheelTowardTheUserGoesDownTheMap) {
    MapState map;
    map.offset = 500;
    // The wheel's delta is subtracted from the offset: 500 - 120 = 380, then 380 + 200 = 580.
    mapWheel(map, kView, 120);
    EXPECT_EQ(map.offset, 380);
    mapWheel(map, kView, -200);
    EXPECT_EQ(map.offset, 580);
    mapWheel(map, kView, 10000);
    EXPECT_EQ(map.offset, 0);
}

TEST(MapDrag, FollowsThePointerWithinTheClamp) {
    MapState map;
    map.offset = 500;
    map.fling = 300;
    // A press catches a running fling, so the map stops under the finger. The drag then adds the
    // pointer's distance from y 300 to the offset held at the press, 500.
    mapPress(map, 200, 300, 1000);
    EXPECT_EQ(map.fling, 0);
    mapMove(map, kView, 350);
    EXPECT_EQ(map.offset, 550);
    mapMove(map, kView, 250);
    EXPECT_EQ(map.offset, 450); // measured from the press, not the last move
    mapMove(map, kView, -10000);
    EXPECT_EQ(map.offset, 0);
    mapMove(map, kView, 1e6);
    EXPECT_EQ(map.offset, (kView.top + 24) * 92);

    MapState still;
    still.offset = 70;
    mapMove(still, kView, 400); // no press, no drag
    EXPECT_EQ(still.offset, 70);
}

TEST(MapRelease, EightPixelsIsATapFurtherIsAFling) {
    struct Case {
        double dx, dy, ms;
        bool fling;
        double speed;
    } cases[] = {
        {0, 8, 200, false, 0},
        {6, 6, 200, true, 6 / 0.2 * 0.4}, // 8.49 in a straight line
        {0, 300, 500, true, 240},         // downward on the screen
        {0, -300, 500, true, -240},
        {0, 8.5, 10000, true, 8.5 / 10 * 0.4}, // slow, still a fling
        {0, 100, 10, true, 100 / 0.05 * 0.4},  // very quick: at most 20 times a second
        {40, 0, 300, true, 0},                 // sideways: a fling without speed
    };
    for (const Case &c : cases) {
        MapState map;
        map.offset = 400;
        mapPress(map, 300, 300, 1000);
        // The map follows the vertical way alone, while the release weighs both directions. Its
        // speed is measured from the press: the last move already stands at the release point, so
        // a speed taken from there would be 0.
        mapMove(map, kView, 300 + c.dy);
        MapTap tap = mapRelease(map, kView, 300 + c.dx, 300 + c.dy, 1000 + c.ms);
        EXPECT_FALSE(map.drag.has_value());
        if (c.fling) {
            EXPECT_EQ(tap.kind, MapTap::None) << c.dx << "," << c.dy;
            EXPECT_NEAR(map.fling, c.speed, 1e-9) << c.dx << "," << c.dy;
        } else {
            EXPECT_EQ(map.fling, 0) << c.dx << "," << c.dy;
        }
    }
}

TEST(MapRelease, WithoutAPressNothingHappens) {
    MapState map;
    // The point is exactly on level 1, which is unlocked, so the missing press is the one reason
    // for no tap.
    MapTap tap = mapRelease(map, kView, nodeX(kView.W, 1), nodeY(kView.H, 0, 1), 1000);
    EXPECT_EQ(tap.kind, MapTap::None);
}

TEST(MapFling, KeepsFourPerCentPerSecond) {
    MapState map;
    map.offset = 1000;
    mapPress(map, 500, 100, 0);
    map.fling = 0;
    // 300 pixels in half a second, times 0.4, gives 240. Top 200 leaves the clamp far away, so it
    // can't cut the distance measured below.
    mapRelease(map, MapView{1100, 800, 200}, 500, 400, 500);
    ASSERT_DOUBLE_EQ(map.fling, 240);
    double before = map.offset;
    for (int i = 0; i < 10; ++i) applyFling(map, 200, 0.1);
    EXPECT_NEAR(map.fling, 9.6, 1e-9);
    // The distance is the integral of the decaying speed, sampled at 0.1 s.
    double moved = 0, v = 240;
    // Each step moves at the old speed and decays afterwards, so the first one covers the full 24
    // pixels. Decaying first would give a shorter way.
    for (int i = 0; i < 10; ++i) moved += v * 0.1, v *= std::pow(0.04, 0.1);
    EXPECT_NEAR(map.offset - before, moved, 1e-9);
}

TEST(MapFling, DecaysAtTheEndsInsteadOfStopping) {
    MapState map;
    map.offset = 10;
    map.fling = -500;
    applyFling(map, 12, 0.1);
    // 10 - 50 would be -40, so the clamp holds the offset at 0 while the speed decays as it would
    // in mid-map.
    EXPECT_EQ(map.offset, 0);
    EXPECT_NEAR(map.fling, -500 * std::pow(0.04, 0.1), 1e-9);
}

// Nodes around top 12 at 1100 by 800, scrolled so that level 12 is in view.
struct MapTapTest : ::testing::Test {
    MapState map;
    MapView view = kView;
    MapTap tapAt(double x, double y) {
        // Press and release share one point, so the distance is 0 and the release can't become a
        // fling.
        mapPress(map, x, y, 1000);
        return mapRelease(map, view, x, y, 1100);
    }
    MapTap tapNear(int e, double dx, double dy) {
        return tapAt(nodeX(view.W, e) + dx, nodeY(view.H, map.offset, e) + dy);
    }
};

TEST_F(MapTapTest, HitsWithinThirtyFourPixels) {
    // Level 12 now stands at y 440. Level 20 is then at 440 - 8 * 92 = -296, above the screen, and
    // still answers when tapped there.
    scrollToLevel(map, view, view.top);
    struct Case {
        int e;
        double dx, dy;
        MapTap::Kind kind;
    } cases[] = {
        {12, 0, 0, MapTap::Open},                                                              // the current level
        {11, 20, -26, MapTap::Open},                                                           // 32.8 away
        {9, 0, 33.9, MapTap::Open},  {9, 34, 0, MapTap::None}, {9, -24.1, 24.1, MapTap::None}, // 34.08 away
        {13, 0, 0, MapTap::Nope},                                                              // locked
        {20, 5, 5, MapTap::Nope},
    };
    for (const Case &c : cases) {
        MapTap tap = tapNear(c.e, c.dx, c.dy);
        EXPECT_EQ(tap.kind, c.kind) << c.e << " " << c.dx << "," << c.dy;
        // A locked level is named too, not just an open one.
        if (c.kind != MapTap::None) { EXPECT_EQ(tap.level, c.e); }
    }
    EXPECT_EQ(tapAt(5, 5).kind, MapTap::None); // empty sky
}

TEST_F(MapTapTest, OnlyLevelsNearTheTopAnswer) {
    view.top = 40;
    map.offset = 0;
    EXPECT_EQ(tapNear(5, 0, 0).kind, MapTap::None); // below top - 30
    EXPECT_EQ(tapNear(10, 0, 0).level, 10);
    scrollToLevel(map, view, 65);
    EXPECT_EQ(tapNear(65, 0, 0).kind, MapTap::Nope); // top + 25
    // At the upper end level 66 stands at y 548, in plain view, yet it is one past top + 25 and
    // gives nothing.
    map.offset = 1e9;
    clampScroll(map, view.top);
    EXPECT_EQ(tapNear(66, 0, 0).kind, MapTap::None);
}

TEST(MapThrottle, DrawsWhenMovingAndEverySixtySixMsWhenStill) {
    MapState map;
    EXPECT_TRUE(mapDue(map, 0)); // the first frame always draws
    // Stands in for a finished drawing, which records its time and offset. An offset that differs
    // from the recorded one counts as movement.
    map.drawnAtMs = 1000;
    map.drawnOffset = map.offset;
    EXPECT_FALSE(mapDue(map, 1016));
    EXPECT_FALSE(mapDue(map, 1066));
    EXPECT_TRUE(mapDue(map, 1067));

    MapState moving = map;
    moving.fling = 1.5;
    EXPECT_TRUE(mapDue(moving, 1016));
    moving.fling = -1;
    EXPECT_FALSE(mapDue(moving, 1016)); // a fling of 1 pixel per second is over
    moving.offset += 0.5;
    EXPECT_TRUE(mapDue(moving, 1016));

    MapState dragging = map;
    // A held pointer makes each frame due even before it moves.
    mapPress(dragging, 10, 10, 1010);
    EXPECT_TRUE(mapDue(dragging, 1016));
}

TEST(MapThrottle, TimeStepIsTheGapSinceTheLastDrawingAtMostATenth) {
    MapState map;
    map.drawnAtMs = 1000;
    EXPECT_DOUBLE_EQ(mapDt(map, 1016), 0.016);
    EXPECT_DOUBLE_EQ(mapDt(map, 1066), 0.066);
    // After a pause of 4 seconds a fling of 240 thus moves 24 pixels at most, not 960.
    EXPECT_DOUBLE_EQ(mapDt(map, 5000), 0.1);
    EXPECT_DOUBLE_EQ(mapDt(map, 900), 0); // a clock that went back moves nothing
}

} // namespace
} // namespace glintara
