/*
 * Steps a BoardView by hand over a real Board, with fake canvases and a fake source of randomness,
 * and reads back its sprites, particles, words and recorded drawing calls. layout() sets the cell
 * size and origin and sync() makes the sprites, so the fixture calls both first. play() starts a
 * phase's pops at once, moves falling gems and adds new ones when about 0.2 s has passed, and
 * calls back after the last phase. In a sprite, r and c name the cell it belongs to, while x and y
 * are where it is drawn, in cells.
 */
#include "game/view/board_view.h"

#include <gtest/gtest.h>

#include "tests/support/canvas_fake.h"
#include "tests/support/open_level.h"

namespace glintara {
namespace {

struct ViewTest : ::testing::Test {
    Board board{openLevel()};
    FakeOffscreens offscreens;
    FakeRandom random;
    BoardView view{offscreens, random};
    FakeCanvas canvas;
    int finished = 0;

    void SetUp() override {
        view.board = &board;
        view.layout(1000, 900, 1, 134, 84);
        view.sync();
    }
    // Advances in steps of 1/64 s (exact in binary) until `done` or `limit` steps.
    int run(int limit) {
        // Returns the step on which the finish() callback ran, or -1 if it did not. Tests that
        // pass nullptr to play() use this just to let time go by, as finished then stays 0 for the
        // whole limit.
        for (int i = 1; i <= limit; i++) {
            view.update(1.0 / 64);
            if (finished) return i;
        }
        return -1;
    }
    std::function<void()> finish() {
        return [this] { finished++; };
    }
};

// The cell is an eighth of the smaller of width - 36 and height - 134 - 84 - 24, and at most 80.
// For 1000 x 500 that is (500 - 242) / 8 = 32.25; the board is then centred across the window and
// between the bars.
TEST(BoardViewLayout, FollowsTheFormula) {
    struct Case {
        double W, H, cs, bx, by;
    } cases[] = {
        {1000, 900, 80, 180, 155},                                // the 640-pixel board, centred between the bars
        {1000, 500, 258.0 / 8, 371, 146},                         // short window: 12 pixels to each bar
        {300, 900, 264.0 / 8, 18, 134 + (900 - 218 - 264) / 2.0}, // narrow: 18 pixels each side
    };
    FakeOffscreens off;
    FakeRandom rnd;
    for (const Case &c : cases) {
        BoardView v(off, rnd);
        v.layout(c.W, c.H, 2, 134, 84);
        EXPECT_DOUBLE_EQ(v.cs, c.cs) << c.W << "x" << c.H;
        EXPECT_DOUBLE_EQ(v.bx, c.bx) << c.W << "x" << c.H;
        EXPECT_DOUBLE_EQ(v.by, c.by) << c.W << "x" << c.H;
    }
    BoardView shortOne(off, rnd);
    shortOne.layout(1000, 500, 1, 134, 84);
    EXPECT_DOUBLE_EQ(shortOne.by - 134, 12);
    EXPECT_DOUBLE_EQ(500 - 84 - (shortOne.by + 8 * shortOne.cs), 12);
}

TEST_F(ViewTest, WindowWithoutRoomShowsOnlyTheBackground) {
    // A width of 30 less 36 of margin is negative; cs must end at 0, and cellAt() must then give
    // nothing, though it has no cell size to divide by.
    view.layout(30, 200, 1, 134, 84);
    EXPECT_EQ(view.cs, 0);
    EXPECT_FALSE(view.cellAt(15, 100));
    view.render(canvas);
    EXPECT_EQ(canvas.count("drawImage"), 1); // the layer, nothing on it
    EXPECT_EQ(offscreens.made.back().canvas->count("roundRect"), 0);
}

TEST_F(ViewTest, HitTestSkipsHolesAndTheOutside) {
    board.g[2][3].hole = true;
    // x lies 241 pixels into the board, which is column 3, and y lies 479 in, the last pixel of
    // row 5. The bottom edge itself, 640 in, is already outside.
    EXPECT_EQ(view.cellAt(180 + 80 * 3 + 1, 155 + 80 * 5 + 79), (Pos{5, 3}));
    EXPECT_FALSE(view.cellAt(180 + 80 * 3 + 1, 155 + 80 * 2 + 1));
    EXPECT_FALSE(view.cellAt(179, 200));
    EXPECT_FALSE(view.cellAt(500, 155 + 640));
}

TEST_F(ViewTest, DropInLandsLowerRowsFirstAndEndsAtRest) {
    view.sprites.clear();
    view.sync(true);
    ASSERT_EQ(view.sprites.size(), 64u);
    EXPECT_TRUE(view.busy());
    // Step on which the first gem of each row was seen at rest; 0 stands for not yet, which is why
    // steps count from 1.
    double landed[8] = {};
    for (int step = 1; step < 400 && view.busy(); step++) {
        view.update(1.0 / 64);
        for (const Sprite &s : view.sprites)
            if (s.vy == 0 && s.y == s.r && landed[s.r] == 0) landed[s.r] = step;
    }
    EXPECT_FALSE(view.busy());
    for (int r = 1; r < 8; r++) EXPECT_LE(landed[r], landed[r - 1]) << "row " << r;
    for (const Sprite &s : view.sprites) {
        EXPECT_EQ(s.y, s.r);
        EXPECT_EQ(s.x, s.c);
    }
}

TEST_F(ViewTest, LandsAtThreeCellsPerSecondOrLessElseBounces) {
    struct Case {
        double vy;
        bool bounces;
    } cases[] = {{1.0, false}, {2.99, false}, {3.01, true}, {9.0, true}};
    for (const Case &c : cases) {
        Sprite &s = view.sprites.front();
        // So close above the row that even the slowest case, about 1e-4 cells in this step,
        // crosses it. Gravity of 38 adds 38e-4 to the speed, so 2.99 lands at 2.9938 and stops,
        // while 3.01 rebounds at 0.18 of its speed.
        s.y = s.r - 1e-5;
        s.vy = c.vy;
        view.update(1e-4);
        double after = c.vy + 38e-4;
        EXPECT_EQ(s.y, s.r) << c.vy;
        EXPECT_DOUBLE_EQ(s.vy, c.bounces ? -0.18 * after : 0) << c.vy;
    }
}

TEST_F(ViewTest, FallingGemBouncesThenSettlesOnItsRow) {
    Sprite &s = view.sprites[8 * 6 + 2];
    s.y = s.r - 4;
    int bounces = 0;
    // The + works as an or on two truth values: the loop runs while the view is busy or the gem is
    // off its resting place. A fall of 4 cells lands at about 17.4 cells per second, far over the
    // limit of 3.
    for (int i = 0; i < 300 && view.busy() + (s.vy != 0 || s.y != s.r); i++) {
        double before = s.vy;
        view.update(1.0 / 60);
        if (before > 0 && s.vy < 0) bounces++;
    }
    EXPECT_GE(bounces, 1);
    EXPECT_EQ(s.y, s.r);
    EXPECT_EQ(s.vy, 0);
}

TEST_F(ViewTest, PhaseThatOnlyOpensALockLastsJustOver024Seconds) {
    Phase lock;
    lock.locks.push_back({3, 3});
    int popped = 0;
    view.onPop = [&](const Phase &) { popped++; };
    view.play({lock}, finish());
    EXPECT_EQ(popped, 1);
    EXPECT_TRUE(view.busy());
    EXPECT_EQ(run(100), 16); // 15/64 s = 0.234 is too soon; 16/64 = 0.25
    EXPECT_FALSE(view.busy());
}

TEST_F(ViewTest, PhasesPlayOneAfterAnotherThenSyncToTheBoard) {
    Phase a, b;
    a.locks.push_back({0, 0});
    b.locks.push_back({1, 1});
    std::vector<const Phase *> seen;
    view.onPop = [&](const Phase &p) { seen.push_back(&p); };
    view.play({a, b}, finish());
    EXPECT_EQ(run(100), 32);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ViewTest, PopsBurstAndFallMomentMovesGemsAndSpawns) {
    // Column 0: the gem at row 5 pops, the two above fall one row, one new gem spawns.
    int popped = board.g[5][0].id, above4 = board.g[4][0].id;
    Phase ph;
    ph.pop.push_back({5, 0, board.g[5][0].c, Special::None, Special::None});
    ph.fall.push_back({above4, 4, 5, 0});
    ph.spawn.push_back({999, 0, 0, 2, 1});
    view.play({ph}, finish());
    EXPECT_GT(view.byId(popped)->dying, 0);
    EXPECT_EQ(view.parts.size(), 6u);
    for (int i = 0; i < 12; i++) view.update(1.0 / 64); // 0.1875 s: before the fall moment
    EXPECT_FALSE(view.byId(999));
    EXPECT_EQ(view.byId(above4)->r, 4);
    view.update(1.0 / 64); // 0.203 s
    EXPECT_EQ(view.byId(above4)->r, 5);
    EXPECT_NE(view.byId(above4)->vy, 0);
    ASSERT_TRUE(view.byId(999));
    // The gem starts at row -1.6; one step of gravity, 38 / 64 / 64, moves it about 0.009, inside
    // the tolerance of 0.02.
    EXPECT_NEAR(view.byId(999)->y, 0 - 1 - 0.6, 0.02); // placed, then one step of its fall
    EXPECT_FALSE(view.byId(popped));                   // gone after 0.16 s
}

TEST_F(ViewTest, NewSpecialGrowsInUnderItsOwnIdentity) {
    Phase ph;
    ph.made.push_back({4, 4, Special::Bomb, 2, 777});
    int plain = view.at({4, 4})->id;
    view.play({ph}, finish());
    EXPECT_GT(view.byId(plain)->dying, 0);
    // 13 steps, 0.203 s, just pass the fall moment, when the special appears; one step of
    // shrinking leaves its scale at 1.6 - 4 / 64 = 1.5375.
    for (int i = 0; i < 13; i++) view.update(1.0 / 64);
    Sprite *special = view.byId(777);
    ASSERT_TRUE(special);
    EXPECT_EQ(special->sp, Special::Bomb);
    EXPECT_EQ(special->x, 4);
    EXPECT_EQ(special->y, 4);
    EXPECT_GT(special->s, 1.5); // 1.6 shrinking at 4 per second
    EXPECT_EQ(view.at({4, 4}), special);
}

TEST_F(ViewTest, ConvertedGemThatFiresAtOnceDoesNotGrowBack) {
    // The bonus turns a plain gem into a striped one and clears it in the same phase.
    int id = view.at({2, 6})->id;
    Phase ph;
    // Made and popped under the gem's own id: the fall moment, reached within 14 steps, must not
    // bring back a piece that the same phase cleared.
    ph.made.push_back({2, 6, Special::LineH, 1, id});
    ph.pop.push_back({2, 6, 1, Special::LineH, Special::None});
    ph.beams.push_back({2, 6, Special::LineH});
    view.play({ph}, nullptr);
    for (int i = 0; i < 14; i++) view.update(1.0 / 64);
    EXPECT_FALSE(view.byId(id));
    EXPECT_FALSE(view.at({2, 6}));
}

TEST_F(ViewTest, ChainWords) {
    struct Case {
        int chain;
        const char *word;
    } cases[] = {{1, nullptr}, {2, nullptr}, {3, "Great!"}, {4, "Amazing!"}, {5, "Incredible!"}, {9, "Incredible!"}};
    for (const Case &c : cases) {
        view.words.clear();
        Phase ph;
        ph.chain = c.chain;
        ph.pop.push_back({0, c.chain % 8, 0, Special::None, Special::None});
        view.play({ph}, nullptr);
        if (c.word) {
            ASSERT_EQ(view.words.size(), 1u) << c.chain;
            EXPECT_EQ(view.words[0].text, c.word);
            EXPECT_TRUE(view.words[0].big);
        } else {
            EXPECT_TRUE(view.words.empty()) << c.chain;
        }
        // With no callback given, this lets the phase run out over about 3 s; sync() then restores
        // the popped gem from the unchanged board for the next case.
        run(200);
        view.sync();
    }
    Phase quiet; // a chain without pops says nothing
    quiet.chain = 4;
    view.words.clear();
    view.play({quiet}, nullptr);
    EXPECT_TRUE(view.words.empty());
}

TEST_F(ViewTest, NeverMoreThan70Particles) {
    Phase ph;
    for (int c = 0; c < 8; c++) ph.pop.push_back({2, c, 1, Special::None, Special::LineH}); // 10 each
    view.play({ph}, nullptr);
    EXPECT_EQ(view.parts.size(), 70u);
    view.parts.resize(65);
    // A burst is cut short, not refused: 65 + 10 stops at 70, and a full list takes no more.
    view.burst({0, 0}, "#fff", 10);
    EXPECT_EQ(view.parts.size(), 70u);
    view.burst({0, 0}, "#fff", 6);
    EXPECT_EQ(view.parts.size(), 70u);
}

TEST_F(ViewTest, OnlyBombAndRainbowBeamsShake) {
    struct Case {
        Special sp;
        bool shakes;
    } cases[] = {{Special::LineH, false}, {Special::LineV, false}, {Special::Bomb, true}, {Special::Color, true}};
    for (const Case &c : cases) {
        view.shake = 0;
        Phase ph;
        ph.beams.push_back({3, 3, c.sp});
        view.play({ph}, nullptr);
        EXPECT_DOUBLE_EQ(view.shake, c.shakes ? 0.25 : 0) << int(c.sp);
        run(100);
    }
}

TEST_F(ViewTest, ShakeMovesTheLayerAndStopsAfterAQuarterSecond) {
    random.values = {0.9};
    view.shake = 0.25;
    view.render(canvas);
    EXPECT_TRUE(canvas.has("drawImage(#1000,0.8,0.8,1000,900)")); // (0.9 - 0.5) * 8 * 0.25
    for (int i = 0; i < 17; i++) view.update(1.0 / 64);
    canvas.calls.clear();
    view.render(canvas);
    EXPECT_TRUE(canvas.has("drawImage(#1000,0,0,1000,900)"));
}

TEST_F(ViewTest, WhatRebuildsTheBoardLayer) {
    view.render(canvas);
    ASSERT_EQ(offscreens.cleared(), 1);
    // The changes run in order and pile up, each compared with the render just before it, so the
    // order matters: one row sets the height to 860, and the next must keep it for the pixel ratio
    // to be the one difference.
    struct Case {
        const char *what;
        std::function<void()> change;
        bool rebuilds;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a lock breaks", [&] { board.g[1][1].lock = 0; }, false},
        {"a gem moves", [&] { view.sprites[3].y -= 0.5; }, false},
        {"board colour", [&] { view.colours.board = "#102030"; }, true},
        {"window size", [&] { view.layout(1000, 880, 1, 134, 84); }, true},
        {"cell size only", [&] { view.layout(1000, 860, 1, 134, 84); }, true},
        {"pixel ratio", [&] { view.layout(1000, 860, 2, 134, 84); }, true},
        {"ice count", [&] { board.g[2][2].ice = 1; }, true},
        {"ice count again", [&] { board.g[2][2].ice = 2; }, true},
        {"a hole", [&] { board.g[7][7].hole = true; }, true},
    };
    board.g[1][1].lock = 1;
    view.render(canvas);
    for (const Case &c : cases) {
        int before = offscreens.cleared();
        c.change();
        view.render(canvas);
        EXPECT_EQ(offscreens.cleared() - before, c.rebuilds ? 1 : 0) << c.what;
    }
    EXPECT_EQ(offscreens.made.back().w, 2000);
    EXPECT_EQ(offscreens.made.back().h, 1720);
}

TEST_F(ViewTest, LayerPicksUpTheBackdropOnceItLoads) {
    auto scene = std::make_shared<FakeImage>(7);
    view.scene = scene;
    view.render(canvas);
    EXPECT_EQ(offscreens.made[0].canvas->count("drawImage(#7"), 0);
    // Nothing but the picture's readiness changes, so a layer kept from the first render must
    // still be rebuilt here.
    scene->isReady = true;
    view.render(canvas);
    EXPECT_EQ(offscreens.made[0].canvas->count("drawImage(#7"), 1);
}

TEST_F(ViewTest, GemsAreDiscsUntilTheirPictureLoadsThenScaledOnce) {
    auto tile = std::make_shared<FakeImage>(50);
    view.tileColors = {"#ff4d5e", "#3aa0ff", "#38d16b", "#ffd23a", "#ff6fd0"};
    view.tiles = {tile, tile, tile, tile, tile};
    view.render(canvas);
    EXPECT_EQ(canvas.count("arc("), 64);
    EXPECT_EQ(offscreens.made.size(), 1u); // the layer only

    tile->isReady = true;
    canvas.calls.clear();
    view.render(canvas);
    view.render(canvas);
    EXPECT_EQ(canvas.count("arc("), 0);
    // Each render draws 64 gems and the layer, 65 images, and the second render adds no offscreen
    // tiles.
    EXPECT_EQ(canvas.count("drawImage(#"), 2 * 65);
    ASSERT_EQ(offscreens.made.size(), 6u); // the layer and one tile per colour, made once
    EXPECT_EQ(offscreens.made[1].w, 80);
    EXPECT_TRUE(offscreens.made[1].canvas->has("drawImage(#50,0,0,80,80)"));

    view.layout(1000, 900, 2, 134, 84); // new device cell size: the cache starts over
    view.render(canvas);
    EXPECT_EQ(offscreens.made.back().w, 160);
}

TEST_F(ViewTest, GemsAboveTheBoardAreNotDrawn) {
    // The cut lies between -0.56 and -0.5: 63 gems are skipped and the one at -0.5 is drawn.
    for (Sprite &s : view.sprites) s.y = -0.56;
    view.sprites[0].y = -0.5;
    view.render(canvas);
    EXPECT_EQ(canvas.count("arc("), 1);
}

TEST_F(ViewTest, SwapSlidesBothGemsThenTradesCells) {
    Sprite *a = view.at({3, 3}), *b = view.at({3, 4});
    // Ids are kept because a sprite pointer may not survive an update that changes the list.
    int ida = a->id, idb = b->id;
    view.swapAnim({3, 3}, {3, 4}, false, finish());
    view.update(0.08); // p = 0.5: halfway
    EXPECT_DOUBLE_EQ(view.byId(ida)->x, 3.5);
    EXPECT_DOUBLE_EQ(view.byId(idb)->x, 3.5);
    EXPECT_EQ(finished, 0);
    view.update(0.08);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(view.at({3, 4})->id, ida);
    EXPECT_EQ(view.at({3, 3})->id, idb);
    EXPECT_EQ(view.byId(ida)->x, 4);
}

TEST_F(ViewTest, BounceSwapReturnsBothGems) {
    int ida = view.at({3, 3})->id;
    view.swapAnim({3, 3}, {4, 3}, true, finish());
    view.update(0.08);
    EXPECT_DOUBLE_EQ(view.byId(ida)->y, 4); // sin(pi/2): traded places at the midpoint
    view.update(0.08);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(view.at({3, 3})->id, ida);
    EXPECT_EQ(view.byId(ida)->y, 3);
}

TEST_F(ViewTest, SwapWithNothingToMoveCompletesAtOnce) {
    // Position {-1, 0} is off the board and nothing slides, so the callback must run inside the
    // call; a caller waiting on it would otherwise hang.
    view.swapAnim({0, 0}, {-1, 0}, true, finish());
    EXPECT_EQ(finished, 1);
}

TEST_F(ViewTest, HintWobblesOnlyWhileSettled) {
    view.hint = std::array<Pos, 2>{Pos{0, 0}, Pos{0, 1}};
    view.t = 0.15; // sin(1.5) > 0: the hinted gems are drawn larger
    view.render(canvas);
    // Radius of a resting disc, 27.52. Arcs whose numbers hold no ",27." count as larger, so a
    // hinted gem must grow to at least 28, about 2 percent. The gems are discs here because no
    // pictures are set.
    double normal = 80 * 0.86 * 0.4;
    int larger = 0;
    for (const std::string &c : canvas.calls)
        if (c.rfind("arc(", 0) == 0 && c.find("," + std::to_string(int(normal)) + ".") == std::string::npos) larger++;
    EXPECT_EQ(larger, 2);
}

} // namespace
} // namespace glintara
