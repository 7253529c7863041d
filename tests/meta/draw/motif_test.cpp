// The motif painter and the tile painter, through the drawing calls they record.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/draw/motif.h"
#include "meta/draw/tile.h"
#include "tests/support/canvas_fake.h"

namespace nimbra {
namespace {

using glintara::FakeCanvas;
using Calls = std::vector<std::string>;

// Keeps the path's points as numbers as well, for checks with a tolerance.
struct PointCanvas : FakeCanvas {
    // The recorded call strings hold rounded numbers (a full turn reads 6.28319), too coarse for a
    // 1e-9 tolerance, so the raw doubles are kept here, one pair per moveTo or lineTo in call
    // order.
    std::vector<std::pair<double, double>> points;
    // Both overrides pass the call on to FakeCanvas; without that the point would be missing from
    // `calls`, and the checks on count and order would fail.
    void moveTo(double x, double y) override {
        points.emplace_back(x, y);
        FakeCanvas::moveTo(x, y);
    }
    void lineTo(double x, double y) override {
        points.emplace_back(x, y);
        FakeCanvas::lineTo(x, y);
    }
};

// Whether `want` appears in `calls` in this order, other calls in between allowed.
::testing::AssertionResult inOrder(const Calls &calls, const Calls &want) {
    // `at` is the index of the next wanted call and moves on at most once per recorded call, so an
    // entry listed twice in `want` needs two separate calls.
    size_t at = 0;
    for (const std::string &call : calls)
        if (at < want.size() && call == want[at]) ++at;
    if (at == want.size()) return ::testing::AssertionSuccess();
    // Reached only with `at` below want.size(), so the index is in range and names the first
    // wanted call not found after the ones before it.
    return ::testing::AssertionFailure() << "missing in order: " << want[at];
}

TEST(DrawStar, AlternatesOuterAndInnerPointsFromStraightAbove) {
    for (int points : {5, 3}) {
        PointCanvas g;
        // The inner radius is a fraction of the outer one: 0.45 × 8 = 3.6 for five points, 0.5 × 8
        // = 4 for three.
        double inner = points == 5 ? 0.45 : 0.5;
        drawStar(g, 10, 20, 8, points, inner);
        // An ASSERT rather than an EXPECT, because the loop below indexes g.points up to 2 *
        // points - 1.
        ASSERT_EQ(g.points.size(), size_t(2 * points));
        EXPECT_EQ(g.calls.front(), "beginPath()");
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(g.calls[1].rfind("moveTo(", 0), 0u);
        EXPECT_EQ(g.calls.back(), "closePath()");
        EXPECT_EQ(g.count("lineTo"), 2 * points - 1);
        for (int o = 0; o < 2 * points; ++o) {
            // Canvas y grows downwards, so -π/2 points straight up. Each step is half the gap
            // between two tips: 36° for five points, 60° for three.
            double angle = -std::numbers::pi / 2 + o * std::numbers::pi / points;
            double distance = o % 2 ? 8 * inner : 8;
            EXPECT_NEAR(g.points[o].first, 10 + std::cos(angle) * distance, 1e-9) << points << " " << o;
            EXPECT_NEAR(g.points[o].second, 20 + std::sin(angle) * distance, 1e-9) << points << " " << o;
        }
        EXPECT_NEAR(g.points[0].first, 10, 1e-9);
        EXPECT_NEAR(g.points[0].second, 12, 1e-9);
    }
}

// The whole call list is compared, so one extra or missing call fails. The lengths scale with the
// size of 10: the line is 0.14 × 10 = 1.4 wide and each arm is 10 long.
TEST(DrawMotif, SnowflakeIsSixRotatedStrokedArms) {
    FakeCanvas g;
    drawMotif(g, "snowflake", 24, 24, 10, "#fff");
    Calls want = {"save()",          "translate(24,24)",  "lineCap(round)",
                  "lineJoin(round)", "strokeStyle(#fff)", "lineWidth(1.4)"};
    // The rotations add up, since nothing is saved or restored between the arms: six turns of π/3
    // (1.0472) make a full circle, and the closing restore() drops them.
    for (int i = 0; i < 6; ++i) {
        want.insert(want.end(), {"rotate(1.0472)", "beginPath()", "moveTo(0,0)", "lineTo(0,-10)", "moveTo(0,-5.5)",
                                 "lineTo(-2.8,-8)", "moveTo(0,-5.5)", "lineTo(2.8,-8)", "stroke()"});
    }
    want.push_back("restore()");
    EXPECT_EQ(g.calls, want);
}

TEST(DrawMotif, ThinLinesNeverGoBelowOnePixel) {
    FakeCanvas g;
    drawMotif(g, "snowflake", 0, 0, 5, "#fff"); // 0.14 × 5 = 0.7
    EXPECT_TRUE(g.has("lineWidth(1)"));
}

TEST(DrawMotif, CrescentCutsOneCircleFromAnotherByTheEvenOddRule) {
    FakeCanvas g;
    drawMotif(g, "crescent", 0, 0, 10, "#eee", "#fc0");
    Calls head(g.calls.begin(), g.calls.begin() + 9);
    // Both circles belong to one path, so the area inside both is crossed twice and stays empty
    // under the even-odd rule. A beginPath() between the arcs would lose the first circle.
    EXPECT_EQ(head,
              (Calls{"save()", "translate(0,0)", "lineCap(round)", "lineJoin(round)", "fillStyle(#eee)", "beginPath()",
                     "arc(0,0,8,0,6.28319,0)", "arc(3.5,-1.8,6.6,0,-6.28319,1)", "fillEvenOdd()"}));
    // Then the star in the second colour, filled by the ordinary rule.
    EXPECT_EQ(g.calls[9], "fillStyle(#fc0)");
    // Nine lines after one moveTo make the ten corners of a five-point star.
    EXPECT_EQ(g.count("lineTo"), 9);
    EXPECT_EQ(g.count("fill()"), 1);
    EXPECT_EQ(g.calls.back(), "restore()");
}

TEST(DrawMotif, PumpkinBodiesRibsStemFaceAndMouth) {
    FakeCanvas g;
    drawMotif(g, "pumpkin", 0, 0, 10, "#f80", "#e0a225");
    // The middle ellipse comes last so that it lies over the two side ones. The ribs sit in a save
    // and restore of their own, which keeps their 0.25 alpha off the stem, the face and the mouth.
    const Calls want = {"fillStyle(#f80)",
                        "ellipse(-4.2,1,4.8,6.8,0,0,6.28319)",
                        "fill()",
                        "ellipse(4.2,1,4.8,6.8,0,0,6.28319)",
                        "fill()",
                        "ellipse(0,1,4.8,6.8,0,0,6.28319)",
                        "fill()",
                        "save()",
                        "strokeStyle(#000)",
                        "globalAlpha(0.25)",
                        "lineWidth(1)",
                        "ellipse(-2.2,1,2,6.2,0,0,6.28319)",
                        "stroke()",
                        "ellipse(2.2,1,2,6.2,0,0,6.28319)",
                        "stroke()",
                        "restore()",
                        "fillStyle(#3a6b2a)",
                        "fillRect(-0.8,-7.8,1.6,2.4)",
                        "fillStyle(#e0a225)",
                        "fill()",
                        "fill()",
                        "moveTo(-4,3.2)",
                        "quadraticCurveTo(0,6.2,4,3.2)",
                        "quadraticCurveTo(0,4.6,-4,3.2)",
                        "fill()",
                        "restore()"};
    EXPECT_TRUE(inOrder(g.calls, want));
    // Three body ellipses, two eyes and the mouth; the stem is a fillRect and does not count.
    EXPECT_EQ(g.count("fill()"), 6);
    EXPECT_EQ(g.count("lineTo"), 10); // two three-point stars
    EXPECT_EQ(g.count("globalAlpha"), 1);
}

TEST(DrawMotif, EveryMotifRestoresWhatItSavedAndUnknownOnesDrawNothing) {
    // The list is written out by hand, so a new motif is covered only once it is added here.
    for (const char *motif : {"snowflake", "firework", "crescent", "lantern", "blossom", "sun", "leaf", "pumpkin",
                              "star", "heart", "gift", "bat", "confetti"}) {
        FakeCanvas g;
        drawMotif(g, motif, 5, 5, 10, "#111", "#222");
        EXPECT_TRUE(isMotif(motif));
        EXPECT_EQ(g.count("save"), g.count("restore")) << motif;
        EXPECT_GT(g.count("fill") + g.count("stroke"), 0) << motif;
    }
    // Names match exactly, case included. An unknown one must not even leave a save() behind.
    for (const char *motif : {"", "Snowflake", "rain"}) {
        FakeCanvas g;
        drawMotif(g, motif, 5, 5, 10, "#111");
        EXPECT_TRUE(g.calls.empty()) << motif;
        EXPECT_FALSE(isMotif(motif));
    }
}

// In the tile below, the first two colours become the gradient stops, and the third and fourth the
// two colours of the centre motif.
const Palette kPalette{"#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff"};

TEST(PaintTile, GradientCardScatterAndCentreMotif) {
    FakeCanvas g;
    paintTile(g, 96, 96, kPalette, "star", "season");
    // The scatter positions step by 0.37 of the width and 0.61 of the height, wrapping at 1: the
    // fourth is 3 × 0.37 = 1.11, so 0.11 × 96 = 10.56 across. Alpha must return to 1 before the
    // centre motif at 96 / 2 = 48, or that would be faint too.
    const Calls want = {"linearGradient(0,0,96,96)",
                        "colorStop(1,0,#5b8fd6)",
                        "colorStop(1,1,#1c2f5c)",
                        "fillGradient(1)",
                        "beginPath()",
                        "roundRect(0,0,96,96,15.36)",
                        "fill()",
                        "globalAlpha(0.18)",
                        "translate(0,0)",
                        "translate(35.52,58.56)",
                        "translate(71.04,21.12)",
                        "translate(10.56,79.68)",
                        "translate(46.08,42.24)",
                        "translate(81.6,4.8)",
                        "globalAlpha(1)",
                        "translate(48,48)",
                        "fillStyle(#e8f4ff)",
                        "fillStyle(#9fd8ff)"};
    EXPECT_TRUE(inOrder(g.calls, want));
    // Six scattered motifs and the one in the centre.
    EXPECT_EQ(g.count("translate"), 7);
    EXPECT_FALSE(g.has("strokeStyle(#ffe48a)"));
    // The scatter is one-coloured: 0.12 × 96 = 11.52 for the outer star, light for both parts.
    EXPECT_EQ(g.count("fillStyle(#e8f4ff)"), 13);
    // Each of the six scattered stars sets the light colour twice, which with the centre star's
    // first part gives 13. The other colour is left to the centre star alone.
    EXPECT_EQ(g.count("fillStyle(#9fd8ff)"), 1);
}

TEST(PaintTile, GoldFrameOnlyForDeluxeAndSupporter) {
    struct Case {
        double w;
        const char *style;
        Calls frame; // empty: no frame
    };
    // At 96 the line is 0.05 × 96 = 4.8 wide and the corner radius 0.14 × 96 = 13.44, inset by 2
    // on each side. At 30 the width would be 1.5 and is raised to 2.
    const Case cases[] = {
        {96, "season", {}},
        {96, "night", {}},
        {96, "shop", {}},
        {96,
         "deluxe",
         {"strokeStyle(#ffe48a)", "lineWidth(4.8)", "beginPath()", "roundRect(2,2,92,92,13.44)", "stroke()"}},
        {96,
         "supporter",
         {"strokeStyle(#ffe48a)", "lineWidth(4.8)", "beginPath()", "roundRect(2,2,92,92,13.44)", "stroke()"}},
        {30, "deluxe", {"strokeStyle(#ffe48a)", "lineWidth(2)", "beginPath()", "roundRect(2,2,26,26,4.2)", "stroke()"}},
    };
    for (const Case &c : cases) {
        FakeCanvas g;
        paintTile(g, c.w, c.w, kPalette, "heart", c.style);
        // The frame comes right after the card's fill, before the scatter.
        Calls afterCard(g.calls.begin() + 7, g.calls.begin() + 7 + c.frame.size());
        // The seven calls skipped are the gradient, its two stops, fillGradient, beginPath,
        // roundRect and fill. For a style without a frame this compares two empty lists, so the
        // count below is what shows that no frame was drawn.
        EXPECT_EQ(afterCard, c.frame) << c.style << " " << c.w;
        EXPECT_EQ(g.count("strokeStyle(#ffe48a)"), c.frame.empty() ? 0 : 1) << c.style;
    }
}

} // namespace
} // namespace nimbra
