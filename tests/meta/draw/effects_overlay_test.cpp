// The seasonal effects overlay on a fake window, offscreens, randomness and clock.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/draw/effects_overlay.h"
#include "tests/support/canvas_fake.h"
#include "tests/support/clock_fake.h"
#include "tests/support/overlay_surface_fake.h"

namespace nimbra {
namespace {

using glintara::FakeCanvas;
using glintara::FakeClock;
using glintara::FakeOffscreens;
using glintara::FakeOverlaySurface;
using glintara::FakeRandom;

// The colours stand in the order base, deep, light, accent, glow. Most sprite checks below look
// for the light and accent colours.
const Palette kWinter{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};
const Palette kAutumn{"#e07a2e", "#4a2210", "#fff0e0", "#c4402a", "#ffd08a"};
const Palette kHalloween{"#ff7a1a", "#1c0f2e", "#ffe9d6", "#8a3cff", "#ffb347"};

// The overlay works on the fakes by reference, so a test can change them after it is made. It is
// the last member and is therefore destroyed before the fakes it uses.
struct Overlay : ::testing::Test {
    FakeOverlaySurface surface;
    FakeOffscreens offscreens;
    // A single value is given out again for each draw, so all random choices are equal until a
    // test puts in other values.
    FakeRandom random{{0.5}};
    FakeClock clock;
    std::unique_ptr<EffectsOverlay> fx;

    // Made on demand and not in a set-up step, because some tests must first change the window
    // size or ask for reduced motion.
    EffectsOverlay &make() {
        fx = std::make_unique<EffectsOverlay>(OverlayPorts{surface, offscreens, random, clock});
        return *fx;
    }
    // Calls a sprite's canvas recorded with the given prefix, in order.
    std::vector<std::string> sprite(size_t i, const std::string &prefix) const {
        std::vector<std::string> out;
        for (const std::string &call : offscreens.made[i].canvas->calls)
            if (call.rfind(prefix, 0) == 0) out.push_back(call);
        return out;
    }
};

// The table fits about one particle for each 26000 square pixels, rounded: 1280 by 720 gives 35.4,
// so 35, and 1100 by 800 gives 33.8, so 34. Sunbeams get two fifths of the capped count, also
// rounded: 46 gives 18.4, so 18. An empty window gets none.
TEST(ParticleCount, FollowsTheWindowAreaUpToFortySix) {
    struct Case {
        double w, h;
        int normal, sunbeams;
    };
    for (const Case &c : {Case{1280, 720, 35, 14}, Case{1920, 1080, 46, 18}, Case{1100, 800, 34, 14},
                          Case{360, 520, 7, 3}, Case{3840, 2160, 46, 18}, Case{0, 0, 0, 0}}) {
        EXPECT_EQ(particleCount("snow", c.w, c.h), c.normal) << c.w << "x" << c.h;
        EXPECT_EQ(particleCount("bats", c.w, c.h), c.normal) << c.w << "x" << c.h;
        EXPECT_EQ(particleCount("sunbeams", c.w, c.h), c.sunbeams) << c.w << "x" << c.h;
    }
}

// The window size is set before the overlay is made, since the canvas takes its size on
// construction. The counts 18 and 46 are the ones that particleCount gives for this window.
TEST_F(Overlay, MadeSizedToTheWindowAndSetSpreadsItsParticles) {
    surface.W = 1920;
    surface.H = 1080;
    EffectsOverlay &o = make();
    EXPECT_EQ(surface.w, 1920);
    EXPECT_EQ(surface.h, 1080);
    o.set("sunbeams", kWinter);
    EXPECT_EQ(o.ps.size(), 18u);
    EXPECT_FALSE(surface.off);
    o.set("leaves", kAutumn);
    EXPECT_EQ(o.ps.size(), 46u);
    EXPECT_EQ(o.sprites.size(), 3u);
    // "none" must hide the canvas and also drop the particles and sprites, so nothing is left for
    // a later frame to draw.
    o.set("none", kWinter);
    EXPECT_TRUE(surface.off);
    EXPECT_TRUE(o.ps.empty());
    EXPECT_TRUE(o.sprites.empty());
    clock.advance(16); // the last request finds its loop ended and asks for no more
    EXPECT_TRUE(clock.pendingFrames.empty());
}

// Gold replaces the two colours snow normally uses: light becomes #ffe48a and accent becomes
// #e0a225.
TEST_F(Overlay, GoldenWinterSnowflakesAreGoldAndPale) {
    EffectsOverlay &o = make();
    o.set("snow", kWinter, true);
    ASSERT_EQ(offscreens.made.size(), 2u);
    // Each sprite is 48 by 48 with its origin moved to the centre, so it can be turned and scaled
    // about its middle.
    for (const auto &m : offscreens.made) {
        EXPECT_EQ(m.w, 48);
        EXPECT_EQ(m.h, 48);
        EXPECT_TRUE(m.canvas->has("translate(24,24)"));
        EXPECT_TRUE(m.canvas->has("lineWidth(2.8)"));
    }
    EXPECT_EQ(sprite(0, "strokeStyle"), std::vector<std::string>{"strokeStyle(#ffe48a)"});
    EXPECT_EQ(sprite(1, "strokeStyle"), std::vector<std::string>{"strokeStyle(#e0a225)"});
    // A second set makes new sprites, and the list of made canvases keeps growing, so these two
    // are at 2 and 3.
    o.set("snow", kWinter);
    EXPECT_EQ(sprite(2, "strokeStyle"), std::vector<std::string>{"strokeStyle(#e8f4ff)"});
    EXPECT_EQ(sprite(3, "strokeStyle"), std::vector<std::string>{"strokeStyle(#9fd8ff)"});
}

// Only the stroke turns gold. The fills stay the palette's base and accent and a fixed third
// colour, so the leaves still look like autumn.
TEST_F(Overlay, GoldenAutumnKeepsItsLeafColoursButGildsTheVeins) {
    make().set("leaves", kAutumn, true);
    ASSERT_EQ(offscreens.made.size(), 3u);
    const char *bodies[] = {"fillStyle(#e07a2e)", "fillStyle(#c4402a)", "fillStyle(#e8b030)"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sprite(i, "fillStyle"), std::vector<std::string>{bodies[i]}) << i;
        EXPECT_EQ(sprite(i, "strokeStyle"), std::vector<std::string>{"strokeStyle(#e0a225)"}) << i;
    }
}

// The first two sprites have one fill each and show no gold. The last two fill three times: the
// same body colours again, a fixed second colour, and the gold one last.
TEST_F(Overlay, GoldenHalloweenKeepsBatsAndPumpkinBodiesWithGoldFaces) {
    make().set("bats", kHalloween, true);
    ASSERT_EQ(offscreens.made.size(), 4u);
    EXPECT_EQ(sprite(0, "fillStyle"), std::vector<std::string>{"fillStyle(#1a1024)"});
    EXPECT_EQ(sprite(1, "fillStyle"), std::vector<std::string>{"fillStyle(#ff7a1a)"});
    for (size_t i : {2u, 3u}) {
        std::vector<std::string> fills = sprite(i, "fillStyle");
        ASSERT_EQ(fills.size(), 3u);
        EXPECT_EQ(fills[0], i == 2 ? "fillStyle(#1a1024)" : "fillStyle(#ff7a1a)");
        EXPECT_EQ(fills[1], "fillStyle(#3a6b2a)");
        EXPECT_EQ(fills[2], "fillStyle(#e0a225)");
    }
}

// Order matters because a particle stores the index of its sprite. Each look is a shape, its own
// colour and a second colour shared by the whole set.
TEST(SpriteLooks, ByKindInOrder) {
    using L = SpriteLook;
    // Confetti comes in accent, glow, base and one fixed colour, and fireworks repeat the same
    // four, which makes 8 looks. All confetti comes before the first firework.
    EXPECT_EQ(spriteLooks("confetti", kWinter, false), (std::vector<L>{{"confetti", "#9fd8ff", "#9fd8ff"},
                                                                       {"confetti", "#ffffff", "#9fd8ff"},
                                                                       {"confetti", "#5b8fd6", "#9fd8ff"},
                                                                       {"confetti", "#7ee0a8", "#9fd8ff"},
                                                                       {"firework", "#9fd8ff", "#9fd8ff"},
                                                                       {"firework", "#ffffff", "#9fd8ff"},
                                                                       {"firework", "#5b8fd6", "#9fd8ff"},
                                                                       {"firework", "#7ee0a8", "#9fd8ff"}}));
    // In gold, the pale and the full gold take the places of light and accent, and the shared
    // second colour becomes gold as well.
    EXPECT_EQ(spriteLooks("stars", kWinter, true), (std::vector<L>{{"star", "#ffe48a", "#e0a225"},
                                                                   {"star", "#e0a225", "#e0a225"},
                                                                   {"crescent", "#ffe48a", "#e0a225"},
                                                                   {"crescent", "#e0a225", "#e0a225"}}));
    EXPECT_EQ(spriteLooks("lanterns", kWinter, false), (std::vector<L>{{"lantern", "#e8f4ff", "#9fd8ff"},
                                                                       {"lantern", "#9fd8ff", "#9fd8ff"},
                                                                       {"star", "#e8f4ff", "#9fd8ff"},
                                                                       {"star", "#9fd8ff", "#9fd8ff"}}));
    EXPECT_EQ(spriteLooks("petals", kWinter, false),
              (std::vector<L>{{"blossom", "#e8f4ff", "#9fd8ff"}, {"blossom", "#9fd8ff", "#9fd8ff"}}));
}

// Both an unknown name and an empty one are accepted: the overlay still runs, with the full 35
// particles and two sprites in the light and accent colours.
TEST_F(Overlay, AnUnknownKindFallsBackToSunsFallingAtFullCount) {
    EffectsOverlay &o = make();
    for (const char *kind : {"rain", ""}) {
        o.set(kind, kWinter);
        EXPECT_EQ(o.ps.size(), 35u) << kind;
        ASSERT_EQ(o.sprites.size(), 2u);
    }
    ASSERT_EQ(offscreens.made.size(), 4u);
    EXPECT_TRUE(offscreens.made[2].canvas->has("fillStyle(#e8f4ff)"));
    EXPECT_TRUE(offscreens.made[3].canvas->has("fillStyle(#9fd8ff)"));
    // The two values sit at the ends of the random range, so the sizes run from 6 to just under 13
    // (12.993 for 0.999). Even the slowest particle must move down, or it would stay above the
    // window for good.
    for (double r : {0.0, 0.999}) {
        random.values = {r};
        OverlayParticle p = o.spawn(false);
        EXPECT_NEAR(p.r, 6 + 7 * r, 1e-9);
        EXPECT_GT(p.vy, 0);
        EXPECT_EQ(p.y, -20);
    }
}

// The window is 1280 by 720, so x is 0.25 * 1280 = 320. Falling kinds start 20 above the top at
// -20, rising ones 20 below the bottom at 740 with a negative vy.
TEST_F(Overlay, SpawnEntersFromTheEdgeTheKindDriftsFrom) {
    EffectsOverlay &o = make();
    random.values = {0.25};
    struct Case {
        const char *kind;
        double r, y, vx, vy;
    };
    // 0.25 every time: sizes at a quarter of their range, sideways speed a quarter below the middle.
    for (const Case &c : {Case{"snow", 5.75, -20, -4.5, 25.5}, Case{"lanterns", 11, 740, -4.5, -25.5},
                          Case{"sunbeams", 13.5, 740, -4.5, -25.5}, Case{"bats", 10, -20, -15, 10}}) {
        // Needed before each spawn, because the kind decides size, speed and edge, and the number
        // of sprites decides the index.
        o.set(c.kind, kWinter);
        OverlayParticle p = o.spawn(false);
        EXPECT_DOUBLE_EQ(p.r, c.r) << c.kind;
        EXPECT_DOUBLE_EQ(p.x, 320) << c.kind;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.kind;
        EXPECT_DOUBLE_EQ(p.vx, c.vx) << c.kind;
        EXPECT_DOUBLE_EQ(p.vy, c.vy) << c.kind;
        EXPECT_DOUBLE_EQ(p.rot, 1.5) << c.kind;
        EXPECT_DOUBLE_EQ(p.vr, -0.375) << c.kind;
        // Truncation keeps the index below the number of sprites, since the random value is below
        // 1: four sprites give 1, two give 0.
        EXPECT_EQ(p.k, static_cast<int>(0.25 * o.sprites.size())) << c.kind;
        EXPECT_DOUBLE_EQ(p.ph, 1.5) << c.kind;
        // With true the particle starts anywhere in the window's height, here 0.25 * 720 = 180, so
        // a new set fills the window at once instead of trickling in from an edge.
        EXPECT_DOUBLE_EQ(o.spawn(true).y, 180) << c.kind;
    }
}

// Replaces the random particles with two known ones, so the exact list of canvas calls can be
// compared.
TEST_F(Overlay, FrameMovesDrawsAndReplacesWhatLeaves) {
    EffectsOverlay &o = make();
    o.set("snow", kWinter);
    o.ps.assign(2, OverlayParticle{});
    // The fields are x, y, vx, vy, r, rot, vr, k and ph: this one falls at 20 a second, turns at 1
    // a second and uses the second sprite.
    o.ps[0] = {100, 100, 0, 20, 10, 0, 1, 1, 0};
    o.ps[1] = {100, 749.5, 0, 20, 10, 0, 0, 0, 0}; // one step from leaving at the bottom
    surface.drawn.calls.clear();
    o.frame(o.last + 1000); // a long pause counts as 0.05 s
    const OverlayParticle &p = o.ps[0];
    EXPECT_DOUBLE_EQ(p.ph, 0.05);
    // Its own sideways speed is 0, so the whole change in x is the sway, which follows the phase
    // after that has been advanced: about 0.039 here.
    EXPECT_DOUBLE_EQ(p.x, 100 + std::sin(0.05 * 1.3) * 12 * 0.05);
    EXPECT_DOUBLE_EQ(p.y, 101);
    EXPECT_DOUBLE_EQ(p.rot, 0.05);
    EXPECT_EQ(o.ps[1].y, -20); // respawned at the top, not drawn
    char moved[64];
    // The text is built with %g, six digits, to match how the fake canvas writes numbers.
    std::snprintf(moved, sizeof moved, "translate(%g,101)", p.x);
    // The radius of 10 gives a 20 by 20 image drawn from -10,-10, centred on the particle. Alpha
    // is set once for the frame and put back to 1 at the end, while save and restore keep one
    // particle's move and turn from reaching the next.
    EXPECT_EQ(surface.drawn.calls,
              (std::vector<std::string>{"clearRect(0,0,1280,720)", "globalAlpha(0.8)", "save()", moved, "rotate(0.05)",
                                        "drawImage(#1001,-10,-10,20,20)", "restore()", "globalAlpha(1)"}));
}

// Each call on the canvas makes the browser hand it over anew, so one still blank is left alone.
TEST_F(Overlay, ItsCanvasIsClearedOnlyWhenItHoldsParticles) {
    // Two sets follow each other with no frame between them, so there is nothing on the canvas to
    // clear.
    EffectsOverlay &o = make();
    o.set("snow", kWinter);
    o.set("petals", kWinter);
    EXPECT_TRUE(surface.drawn.calls.empty()) << "a fresh canvas";
    o.frame(o.last + 16);
    surface.drawn.calls.clear();
    o.set("none", kWinter);
    EXPECT_EQ(surface.drawn.calls, std::vector<std::string>{"clearRect(0,0,1280,720)"}) << "its particles go";
    o.set("snow", kWinter);
    o.frame(o.last + 16);
    // Giving a canvas a new size blanks it, so the overlay has to forget that it had drawn. The
    // next set then clears nothing.
    surface.resize(1920, 1080);
    surface.drawn.calls.clear();
    o.set("leaves", kAutumn);
    EXPECT_TRUE(surface.drawn.calls.empty()) << "resizing blanked it";
}

TEST_F(Overlay, LanternsAndBatsSwayInsteadOfSpinning) {
    EffectsOverlay &o = make();
    for (const char *kind : {"lanterns", "bats", "sunbeams"}) {
        o.set(kind, kWinter);
        // The stored rotation is 2 and the phase 1, so the two ways of turning give clearly
        // different angles.
        o.ps.assign(1, OverlayParticle{300, 300, 0, 0, 10, 2, 0, 0, 1});
        surface.drawn.calls.clear();
        // No time passes in this frame, so the phase and rotation are drawn just as set: sin(1) *
        // 0.2, about 0.168, for the swaying kinds and 2 for sunbeams.
        o.frame(o.last);
        bool sway = std::string(kind) != "sunbeams";
        char turn[64];
        std::snprintf(turn, sizeof turn, "rotate(%g)", sway ? std::sin(1.0) * 0.2 : 2.0);
        EXPECT_TRUE(surface.drawn.has(turn)) << kind;
        EXPECT_TRUE(surface.drawn.has(std::string(kind) == "lanterns" ? "globalAlpha(0.75)"
                                      : sway                          ? "globalAlpha(0.8)"
                                                                      : "globalAlpha(0.22)"))
            << kind;
    }
}

TEST_F(Overlay, TheLoopRunsOnFramesAndANewSetEndsTheOldOne) {
    EffectsOverlay &o = make();
    o.set("snow", kWinter);
    clock.advance(48);
    // 48 ms are three frames of 16 ms, each drawing all 35 particles.
    EXPECT_EQ(surface.drawn.count("drawImage"), 3 * 35);
    // Kept from the first loop, to be called by hand after the second set has replaced that loop.
    auto stale = clock.pendingFrames.back();
    o.set("petals", kWinter);
    surface.drawn.calls.clear();
    stale(clock.nowMs + 16); // the first loop's request comes in after all
    EXPECT_TRUE(surface.drawn.calls.empty());
    clock.advance(16);
    // Exactly one frame's worth: if the old loop had gone on beside the new one, this would be 70.
    EXPECT_EQ(surface.drawn.count("drawImage"), 35);
    o.set("none", kWinter);
    surface.drawn.calls.clear();
    clock.advance(100);
    EXPECT_TRUE(surface.drawn.calls.empty());
}

// Reduced motion turns the request into "none" from the start: no sprites are made and no frame is
// asked for, so there is no loop to stop later.
TEST_F(Overlay, ReducedMotionRunsNothing) {
    surface.reduce = true;
    EffectsOverlay &o = make();
    o.set("snow", kWinter, true);
    EXPECT_EQ(o.kind, "none");
    EXPECT_TRUE(surface.off);
    EXPECT_TRUE(o.ps.empty());
    EXPECT_TRUE(offscreens.made.empty());
    EXPECT_TRUE(clock.pendingFrames.empty());
    clock.advance(200);
    EXPECT_EQ(surface.drawn.count("drawImage"), 0);
}

TEST_F(Overlay, AHiddenPageDrawsNothingAndResumesWithoutAJump) {
    EffectsOverlay &o = make();
    o.set("snow", kWinter);
    std::vector<OverlayParticle> before = o.ps;
    surface.isHidden = true;
    surface.drawn.calls.clear();
    // The frames still come in while the page is hidden, but they neither move nor draw anything.
    clock.advance(5000);
    EXPECT_TRUE(surface.drawn.calls.empty());
    EXPECT_EQ(o.ps[7].y, before[7].y);
    EXPECT_FALSE(clock.pendingFrames.empty()); // the loop keeps running
    surface.isHidden = false;
    // The surface has a clock of its own that does not follow the frame clock, so it is set by
    // hand before the page becomes visible.
    surface.nowMs = clock.nowMs + 10;
    surface.visible();
    EXPECT_EQ(o.last, surface.nowMs);
    // Only the 20 ms since the page came back may count. If the hidden time were included, the
    // step would be the 0.05 s cap and not 0.02 s.
    o.frame(surface.nowMs + 20);
    EXPECT_NEAR(o.ps[7].y, before[7].y + o.ps[7].vy * 0.02, 1e-9);
}

TEST_F(Overlay, AResizeResizesTheCanvasButDoesNotReSpread) {
    EffectsOverlay &o = make();
    o.set("snow", kWinter);
    std::vector<OverlayParticle> before = o.ps;
    surface.resize(1920, 1080);
    EXPECT_EQ(surface.w, 1920);
    EXPECT_EQ(surface.h, 1080);
    EXPECT_EQ(o.W, 1920);
    // The wider window would call for 46 particles, but the 35 stay where they are, so dragging
    // the window's edge does not make the effect jump. Only the next set, even of the same kind,
    // spreads them for the new size.
    ASSERT_EQ(o.ps.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(o.ps[i].x, before[i].x);
        EXPECT_EQ(o.ps[i].y, before[i].y);
    }
    o.set("snow", kWinter);
    EXPECT_EQ(o.ps.size(), 46u);
}

} // namespace
} // namespace nimbra
