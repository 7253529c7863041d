#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/canvas_fake.h"
#include "game/map/level_map.h"
#include "game/map/map_geometry.h"

namespace glintara {
namespace {

// The numbers inside a recorded call's parentheses.
std::vector<double> args(const std::string &call) {
    std::vector<double> out;
    size_t at = call.find('(') + 1;
    while (at < call.size() && call[at] != ')') {
        size_t end = call.find_first_of(",)", at);
        out.push_back(std::atof(call.substr(at, end - at).c_str()));
        at = end + (call[end] == ',');
    }
    return out;
}

// A number as the fake canvas writes it.
std::string g(double v) {
    char s[32];
    std::snprintf(s, sizeof s, "%g", v);
    return s;
}

struct MapDrawTest : ::testing::Test {
    GameConfig config = *withLook(gameConfig(), "jewel"); // seed 11: levels 1 to 20 in the sixth world
    SaveRecord save;
    FakeImages images;
    MapProps props = loadMapProps(images, config);
    MapState map;
    FakeCanvas canvas;
    double W = 1100, H = 800;
    MapClear clear;
    bool fontsLoading = false;
    bool covered = false;
    double dpr = 1;

    void draw(double nowMs = 1000) {
        drawMap(canvas, map, MapScene{config, save, props, W, H, dpr, clear, fontsLoading, covered}, nowMs);
    }
    double x(int e) const { return nodeX(W, e); }
    double y(int e) const { return nodeY(H, map.offset, e); }

    // The body of level e: its gradient's span gives the radius, its first stop the colour.
    struct Body {
        double R = 0;
        std::string top;
    };
    Body body(int e) const {
        std::string prefix = "linearGradient(" + g(x(e)) + ",";
        for (size_t i = 0; i + 1 < canvas.calls.size(); ++i) {
            if (canvas.calls[i].rfind(prefix, 0) != 0) continue;
            std::vector<double> a = args(canvas.calls[i]);
            if (std::abs((a[1] + a[3]) / 2 - y(e)) > 0.01) continue;
            const std::string &stop = canvas.calls[i + 1];
            return {(a[3] - a[1]) / 2, stop.substr(stop.rfind(',') + 1, stop.size() - stop.rfind(',') - 2)};
        }
        return {};
    }
    // The last value given to `setter` before the call `call`.
    std::string before(const std::string &call, const std::string &setter) const {
        std::string last;
        for (const std::string &c : canvas.calls) {
            if (c == call) return last;
            if (c.rfind(setter + "(", 0) == 0) last = c.substr(setter.size() + 1, c.size() - setter.size() - 2);
        }
        return "(no " + call + ")";
    }
};

TEST_F(MapDrawTest, LoadsEachPropOnce) {
    EXPECT_EQ(images.paths.size(), 36u); // treePine stands in two worlds
    EXPECT_EQ(std::set<std::string>(images.paths.begin(), images.paths.end()).size(), 36u);
    EXPECT_EQ(std::count(images.paths.begin(), images.paths.end(), "./art/map/treePine.webp"), 1);
    EXPECT_EQ(props.size(), 36u);
}

TEST_F(MapDrawTest, SkyIsTheMiddleLevelsWorld) {
    save.top = 100;
    draw();
    EXPECT_TRUE(canvas.has("linearGradient(0,0,0,800)"));
    EXPECT_TRUE(canvas.has("colorStop(1,0,#1d2350)")); // Night Village
    EXPECT_TRUE(canvas.has("colorStop(1,1,#4a4f9a)"));
    EXPECT_TRUE(canvas.has("fillRect(0,0,1100,800)"));

    canvas.calls.clear();
    scrollToLevel(map, MapView{W, H, save.top}, 30);
    FakeCanvas fresh;
    drawMap(fresh, map, MapScene{config, save, props, W, H}, 2000);
    EXPECT_TRUE(fresh.has("colorStop(1,0,#7fd6ff)")); // Green Meadow from level 21
}

TEST_F(MapDrawTest, NodeSizeAndColourByKind) {
    save.top = 12;
    scrollToLevel(map, MapView{W, H, save.top}, 12);
    double pulseHigh = 1000 * std::numbers::pi / 8; // sin(4 s) = 1
    draw(pulseHigh);
    struct Case {
        int e;
        double R;
        const char *top;
    } cases[] = {
        {12, 32, "#ffe27a"},        // current, at the top of its pulse
        {5, 26, "#7fd3ff"},         // unlocked
        {10, 26 * 1.15, "#ff8ad8"}, // unlocked tenth level: larger and pink
        {13, 26, "#8b93a7"},        // locked
        {20, 26 * 1.15, "#8b93a7"}, // locked tenth level: larger, still grey
    };
    for (const Case &c : cases) {
        Body b = body(c.e);
        EXPECT_NEAR(b.R, c.R, 1e-3) << c.e;
        EXPECT_EQ(b.top, c.top) << c.e;
    }
}

TEST_F(MapDrawTest, CurrentNodePulses) {
    struct Case {
        int top;
        double sine, R;
    } cases[] = {{12, 1, 32}, {12, -1, 28}, {20, 1, 36.8}, {20, -1, 32.2}};
    for (const Case &c : cases) {
        save.top = c.top;
        scrollToLevel(map, MapView{W, H, save.top}, c.top);
        canvas.calls.clear();
        double s = std::asin(c.sine) / 4 + (c.sine < 0 ? std::numbers::pi / 2 : 0);
        draw(1000 * s);
        EXPECT_NEAR(body(c.top).R, c.R, 1e-3) << c.top << " " << c.sine;
    }
}

TEST_F(MapDrawTest, NumbersShrinkFromLevelOneHundred) {
    save.top = 100;
    scrollToLevel(map, MapView{W, H, save.top}, 99);
    draw();
    std::string at99 = "fillText(99," + g(x(99)) + "," + g(y(99) + 1) + ")";
    std::string at100 = "fillText(100," + g(x(100)) + "," + g(y(100) + 1) + ")";
    std::string at101 = "fillText(101," + g(x(101)) + "," + g(y(101) + 1) + ")";
    EXPECT_EQ(before(at99, "font"), "700 20px Fredoka, sans-serif");
    EXPECT_EQ(before(at100, "font"), "700 17px Fredoka, sans-serif");
    EXPECT_EQ(before(at99, "fillStyle"), "#fff");
    EXPECT_EQ(before(at101, "fillStyle"), "rgba(255,255,255,.7)"); // locked
    EXPECT_TRUE(canvas.has("strokeText(101," + g(x(101)) + "," + g(y(101) + 1) + ")"));
}

// Every font setting is parsed by the browser: a frame sets each node font once, where the
// numbers change size, not once per node.
TEST_F(MapDrawTest, NodeFontsAreSetWhereTheyChange) {
    save.top = 100;
    scrollToLevel(map, MapView{W, H, save.top}, 99);
    draw();
    EXPECT_EQ(canvas.count("font(700 20px"), 1);
    EXPECT_EQ(canvas.count("font(700 17px"), 1);
}

TEST_F(MapDrawTest, StarsUnderUnlockedLevelsButNotTheCurrentOne) {
    save.top = 5;
    save.stars = "3100";
    draw();
    // Level 1: three lit, level 2: one, levels 3 and 4 none; level 5 is current, 6 locked.
    EXPECT_EQ(canvas.count("closePath"), 12);
    EXPECT_EQ(canvas.count("fillStyle(#ffd23a)"), 4);
    EXPECT_EQ(canvas.count("strokeStyle(#b8780a)"), 4);
    EXPECT_EQ(canvas.count("fillStyle(rgba(0,0,0,.35))"), 8);
    // The star's first corner points straight up, 8 above its centre; the middle star is 4 higher.
    EXPECT_TRUE(canvas.has("moveTo(" + g(x(1) - 16) + "," + g(y(1) + 26 + 4 - 8) + ")"));
    EXPECT_TRUE(canvas.has("moveTo(" + g(x(1)) + "," + g(y(1) + 26 - 8) + ")"));
    EXPECT_TRUE(canvas.has("moveTo(" + g(x(1) + 16) + "," + g(y(1) + 26 + 4 - 8) + ")"));
    EXPECT_FALSE(canvas.has("moveTo(" + g(x(5)) + "," + g(y(5) + 26 - 8) + ")"));
}

TEST_F(MapDrawTest, PropsStandBesideTheTrailOnceLoaded) {
    draw();
    EXPECT_EQ(canvas.count("drawImage"), 0); // nothing has loaded yet

    for (auto &img : images.made) img->isReady = true;
    auto picture = [&](std::string_view name) {
        size_t i = std::find(images.paths.begin(), images.paths.end(), "./art/map/" + std::string(name) + ".webp") -
                   images.paths.begin();
        return images.made[i];
    };
    picture("moonFull")->w = 50; // half as wide as high
    picture("moonFull")->h = 100;
    draw(2000); // they arrive: each fades in from here
    canvas.calls.clear();
    draw(2000 + kPropFadeMs);
    // Level 3 (odd, right): Night Village prop 21 mod 6 = moonFull, 70 high, 144 out.
    EXPECT_TRUE(canvas.has("drawImage(#" + std::to_string(picture("moonFull")->id) + "," + g(x(3) + 144 - 17.5) + "," +
                           g(y(3) + 20 - 70) + ",35,70)"));
    // Level 4 (even, left): prop 28 mod 6 = houseSmall2, 88 high, 90 out.
    EXPECT_TRUE(canvas.has("drawImage(#" + std::to_string(picture("houseSmall2")->id) + "," + g(x(4) - 90 - 44) + "," +
                           g(y(4) + 20 - 88) + ",88,88)"));
    EXPECT_EQ(canvas.count("drawImage"), 16); // one per drawn level
}

// Pictures ready by the first drawing show at once; one that arrives later fades in over
// kPropFadeMs from its arrival, and the map is drawn every frame until it has.
TEST_F(MapDrawTest, PropsArrivingAfterTheFirstDrawingFadeIn) {
    // The alpha each drawImage is drawn with.
    auto alphas = [&] {
        std::vector<std::string> out;
        for (const std::string &c : canvas.calls)
            if (c.rfind("drawImage(", 0) == 0) out.push_back(before(c, "globalAlpha"));
        return out;
    };
    auto all = [](const std::vector<std::string> &v, const std::string &a) {
        return !v.empty() && std::all_of(v.begin(), v.end(), [&](const std::string &x) { return x == a; });
    };

    for (size_t i = 0; i < images.made.size(); i += 2) images.made[i]->isReady = true;
    draw(1000);
    EXPECT_TRUE(all(alphas(), "1")) << "ready by the first drawing: no fade";
    int early = canvas.count("drawImage");
    EXPECT_GT(early, 0);

    for (auto &img : images.made) img->isReady = true;
    canvas.calls.clear();
    draw(2000);
    EXPECT_EQ(canvas.count("drawImage"), early) << "the new ones start invisible";
    EXPECT_TRUE(mapDue(map, 2001)) << "a fade is drawn every frame";

    canvas.calls.clear();
    draw(2000 + kPropFadeMs / 2);
    std::vector<std::string> half = alphas();
    EXPECT_EQ(std::count(half.begin(), half.end(), "0.5"), 16 - early);
    EXPECT_EQ(std::count(half.begin(), half.end(), "1"), early);

    canvas.calls.clear();
    draw(2000 + kPropFadeMs);
    EXPECT_EQ(canvas.count("drawImage"), 16);
    EXPECT_TRUE(all(alphas(), "1"));
    EXPECT_FALSE(mapDue(map, 2000 + kPropFadeMs + 1)) << "still again once every fade is done";
}

TEST_F(MapDrawTest, WorldNamesUnderTheFirstLevelOfEachWorld) {
    H = 2000; // tall enough to show levels 1 to 22
    draw();
    EXPECT_TRUE(canvas.has("fillText(Night Village,550," + g(y(1) + 62) + ")"));
    EXPECT_TRUE(canvas.has("fillText(Green Meadow,550," + g(y(21) + 62) + ")"));
    EXPECT_EQ(before("fillText(Green Meadow,550," + g(y(21) + 62) + ")", "font"), "700 18px Fredoka, sans-serif");
    // Outlined so that they stay readable on the pale skies.
    EXPECT_TRUE(canvas.has("strokeText(Green Meadow,550," + g(y(21) + 62) + ")"));
    int names = static_cast<int>(std::count_if(canvas.calls.begin(), canvas.calls.end(), [](const std::string &c) {
        return c.rfind("fillText(", 0) == 0 && std::isalpha(static_cast<unsigned char>(c[9]));
    }));
    EXPECT_EQ(names, 2);
}

TEST_F(MapDrawTest, DrawsTwentyFiveLevelsAndADottedTrail) {
    save.top = 300;
    scrollToLevel(map, MapView{W, H, save.top}, 200);
    draw();
    LevelRange r = drawnRange(H, map.offset);
    int numbers = static_cast<int>(std::count_if(canvas.calls.begin(), canvas.calls.end(), [](const std::string &c) {
        return c.rfind("strokeText(", 0) == 0 && std::isdigit(static_cast<unsigned char>(c[11]));
    }));
    EXPECT_EQ(numbers, 25);
    EXPECT_TRUE(
        canvas.has("strokeText(" + std::to_string(r.first) + "," + g(x(r.first)) + "," + g(y(r.first) + 1) + ")"));
    EXPECT_TRUE(canvas.has("strokeText(" + std::to_string(r.last) + "," + g(x(r.last)) + "," + g(y(r.last) + 1) + ")"));
    EXPECT_EQ(canvas.count("ellipse("), 25);
    EXPECT_EQ(canvas.count("lineTo("), 24 + 9 * 3 * 25); // the trail, then three stars under every node
    EXPECT_EQ(before("stroke()", "lineDash"), "2,16");
    EXPECT_EQ(before("stroke()", "lineCap"), "round");
    EXPECT_EQ(before("stroke()", "strokeStyle"), "rgba(255,255,255,.55)");
    // The dashes are cleared before the rims are drawn.
    EXPECT_EQ(canvas.count("lineDash()"), 1);
    ASSERT_GE(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0], "setTransform(1,0,0,1,0,0)");
    EXPECT_TRUE(canvas.calls[1] == "save()" && canvas.calls.back() == "restore()");
}

TEST_F(MapDrawTest, DrawingAdvancesTheFlingAndRemembersItself) {
    save.top = 50;
    map.offset = 1000;
    map.fling = 240;
    map.drawnAtMs = 900;
    draw(1000);
    EXPECT_NEAR(map.offset, 1024, 1e-9);
    EXPECT_NEAR(map.fling, 240 * std::pow(0.04, 0.1), 1e-9);
    EXPECT_EQ(map.drawnAtMs, 1000);
    EXPECT_EQ(map.drawnOffset, map.offset);
}

// A still map is redrawn only inside a clip around the current node, which holds the node
// at its largest pulse with its shadow; the rest of the canvas is left as it was drawn.
TEST_F(MapDrawTest, AStillMapIsRedrawnOnlyAroundTheCurrentNode) {
    for (int top : {12, 20}) { // a plain level and a tenth, whose node is larger
        save.top = top;
        map = MapState{};
        scrollToLevel(map, MapView{W, H, save.top}, top);
        canvas.calls.clear();
        draw(1000);
        EXPECT_EQ(canvas.count("clip"), 0) << "the first drawing is whole";

        canvas.calls.clear();
        draw(1066);
        ASSERT_GE(canvas.calls.size(), 5u);
        EXPECT_EQ(canvas.calls[2], "beginPath()");
        ASSERT_EQ(canvas.calls[4], "clip()");
        std::vector<double> box = args(canvas.calls[3]);
        double reach = nodeReachUp(top, top);
        EXPECT_LE(box[0], x(top) - reach);
        EXPECT_GE(box[0] + box[2], x(top) + reach);
        EXPECT_LE(box[1], y(top) - reach);
        EXPECT_GE(box[1] + box[3], y(top) + reach + 5) << "the shadow below";
        EXPECT_LT(box[2], 2 * reach + 10) << "not much more than the node";
        EXPECT_NEAR(body(top).R, nodeRadius(top, top, 1.066), 1e-3) << "the pulse goes on";
    }
}

// Whatever else a drawing would show differently makes it whole again.
TEST_F(MapDrawTest, AnyOtherChangeDrawsTheWholeMapAgain) {
    struct Case {
        const char *what;
        std::function<void(MapDrawTest &)> change;
    } cases[] = {
        {"scrolled", [](MapDrawTest &t) { t.map.offset += 10; }},
        {"resized", [](MapDrawTest &t) { t.W = 900; }},
        {"the HUD's band moved", [](MapDrawTest &t) { t.clear.top = 80; }},
        {"a level unlocked", [](MapDrawTest &t) { t.save.top = 13; }},
        {"stars won", [](MapDrawTest &t) { t.save.stars = std::string(11, '3'); }},
        {"a picture arrived", [](MapDrawTest &t) { t.images.made[0]->isReady = true; }},
        {"fonts arrived", [](MapDrawTest &t) { t.fontsLoading = false; }},
        {"the canvas drawn by another", [](MapDrawTest &t) { t.map.shown.reset(); }},
        {"the splash lifted", [](MapDrawTest &t) { t.covered = false; }},
    };
    for (const Case &c : cases) {
        map = MapState{};
        save = SaveRecord{};
        save.top = 12;
        W = 1100;
        clear = {};
        fontsLoading = true;
        covered = std::string_view(c.what) == "the splash lifted";
        for (auto &img : images.made) img->isReady = false;
        scrollToLevel(map, MapView{W, H, save.top}, 12);
        canvas.calls.clear();
        draw(1000);
        int grounds = canvas.count("ellipse(");
        canvas.calls.clear();
        draw(1066);
        EXPECT_EQ(canvas.count("clip"), covered ? 0 : 1) << c.what << ": still before the change";

        c.change(*this);
        canvas.calls.clear();
        draw(1132);
        EXPECT_EQ(canvas.count("clip"), 0) << c.what;
        EXPECT_GE(canvas.count("ellipse("), grounds) << c.what << ": every level's ground";
    }
}

// Under the splash nothing shows: what changes there, the pulse too, waits for one whole drawing
// when it lifts, and pictures that arrived meanwhile show at once, without fading in. Until then
// the canvas is not touched at all: even a transform makes the browser hand it over anew.
TEST_F(MapDrawTest, UnderTheSplashNothingIsDrawnAgainUntilItLifts) {
    covered = true;
    dpr = 2;
    fontsLoading = true;
    save.top = 12;
    scrollToLevel(map, MapView{W, H, save.top}, 12);
    draw(1000);
    for (auto &img : images.made) img->isReady = true;
    fontsLoading = false;
    clear.bottom = y(3) + 20; // the HUD's buttons came in over the lowest levels
    canvas.calls.clear();
    draw(1066);
    EXPECT_TRUE(canvas.calls.empty()) << "not even the pulse";
    EXPECT_FALSE(mapDue(map, 1070)) << "no fade to draw every frame";

    covered = false;
    canvas.calls.clear();
    draw(1132);
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls.front(), "setTransform(2,0,0,2,0,0)");
    EXPECT_EQ(canvas.count("clip"), 0);
    EXPECT_FALSE(canvas.has("fillText(2," + g(x(2)) + "," + g(y(2) + 1) + ")")) << "under the HUD";
    EXPECT_GT(canvas.count("drawImage"), 0);
    for (const std::string &c : canvas.calls)
        if (c.rfind("drawImage(", 0) == 0) EXPECT_EQ(before(c, "globalAlpha"), "1") << "no picture fades in";
}

// With the current node off the screen or under the HUD, nothing drawn moves.
TEST_F(MapDrawTest, AStillMapWithoutItsCurrentNodeDrawsNothing) {
    save.top = 12;
    map.offset = 3000; // levels 25 and up
    draw(1000);
    canvas.calls.clear();
    draw(1066);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(map.drawnAtMs, 1066);
}

} // namespace
} // namespace glintara
