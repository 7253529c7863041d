/*
 * Holds level generation to its rules: two worked examples pin exact values, and the other tests
 * sweep level numbers, audiences or seeds and check what must hold for the results. Levels are
 * compared with each other to show what a changed argument may and may not affect. Where a test
 * looks for a kind of level that only some seeds give, it also records having met one, so it
 * cannot pass on an empty search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/level.h"
#include "engine/rng.h"

namespace glintara {
namespace {

constexpr Audience kAudiences[] = {Audience::Kids, Audience::Teen, Audience::Adult};

int countTrue(const Grid8<bool> &g) {
    int n = 0;
    for (auto &row : g)
        for (bool v : row) n += v;
    return n;
}

TEST(MakeLevel, WorkedExamples) {
    // `seed` is the argument and `levelSeed` what the level stores: 11 gives 42, and 44 gives 75.
    // The first star threshold equals the score goal in both rows.
    struct Case {
        int n;
        Audience a;
        int seed, adjust;
        int size, colors, moves, scoreGoal;
        std::array<int, 3> stars;
        int64_t levelSeed;
    } cases[] = {
        {1, Audience::Teen, 11, -4, 8, 5, 26, 7800, {7800, 12500, 18700}, 42},
        {1, Audience::Kids, 44, 0, 7, 4, 30, 10100, {10100, 16200, 24200}, 75},
    };
    for (const Case &k : cases) {
        Level lv = makeLevel(k.n, k.a, k.seed, k.adjust);
        EXPECT_EQ(lv.size, k.size);
        EXPECT_EQ(lv.colors, k.colors);
        EXPECT_EQ(lv.moves, k.moves);
        ASSERT_EQ(lv.goals.size(), 1u);
        EXPECT_EQ(lv.goals[0], (Goal{GoalKind::Score, -1, k.scoreGoal, 0}));
        EXPECT_EQ(lv.stars, k.stars);
        EXPECT_EQ(lv.seed, k.levelSeed);
        // The board is the plain square in the upper left of the grid.
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) EXPECT_EQ(lv.mask[r][c], r < k.size && c < k.size);
    }
}

TEST(MakeLevel, SameArgumentsSameLevel) {
    for (Audience a : kAudiences)
        for (int n = 1; n <= 200; n += 7) EXPECT_EQ(makeLevel(n, a, 5, 1), makeLevel(n, a, 5, 1));
}

TEST(MakeLevel, ShapeAndColoursByAudience) {
    for (int seed : {0, 3, 99}) {
        for (int n = 1; n <= 130; ++n) {
            for (Audience a : kAudiences) {
                Level lv = makeLevel(n, a, seed);
                if (n < 3) { EXPECT_EQ(lv.goals.front().kind, GoalKind::Score) << n; }
                // Levels 1 to 3 and multiples of three keep the full square, so level 6 for Kids
                // has 7 * 7 = 49 cells.
                if (n < 4 || n % 3 == 0) { EXPECT_EQ(countTrue(lv.mask), lv.size * lv.size) << n; }
                EXPECT_EQ(lv.size, a == Audience::Kids && n <= 12 ? 7 : 8);
                if (a == Audience::Kids) { EXPECT_EQ(lv.colors, n <= 25 ? 4 : 5); }
                const GoalKind kind = lv.goals.front().kind;
                if (kind == GoalKind::Ice || kind == GoalKind::Lock) { EXPECT_LE(lv.colors, 5); }
                // Ice and locks only on the board; never a lock in row 0.
                for (int r = 0; r < 8; ++r)
                    for (int c = 0; c < 8; ++c) {
                        if (!lv.mask[r][c]) { EXPECT_TRUE(lv.ice[r][c] == 0 && !lv.lock[r][c]); }
                        if (r == 0) { EXPECT_FALSE(lv.lock[r][c]); }
                    }
            }
        }
    }
}

TEST(MakeLevel, SixColoursOnlyForScoreAndColourLevels) {
    // Teen level 45 deals six colours unless its goal is ice or lock, which cap it at five
    // and then pay 300 points per move instead of 210.
    int six = 0, capped = 0;
    for (int seed = 0; seed < 60; ++seed) {
        Level lv = makeLevel(45, Audience::Teen, seed);
        const GoalKind kind = lv.goals.front().kind;
        const bool obstacle = kind == GoalKind::Ice || kind == GoalKind::Lock;
        EXPECT_EQ(lv.colors, obstacle ? 5 : 6);
        const int V = obstacle ? 300 : 210;
        // A score level gives its first star at the goal itself. Other levels take 60% of moves
        // times V, rounded to the nearest hundred: 26 moves at 300 make 4680, and floor(46.8 +
        // 0.5) * 100 is 4700.
        const int x = kind == GoalKind::Score ? lv.goals[0].need
                                              : static_cast<int>(std::floor(lv.moves * V * 0.6 / 100 + 0.5)) * 100;
        EXPECT_EQ(lv.stars[0], x);
        (obstacle ? capped : six)++;
    }
    EXPECT_GT(six, 0);
    EXPECT_GT(capped, 0);
}

TEST(MakeLevel, GoalsCountWhatIsOnTheBoard) {
    int ice = 0, lock = 0, twoColours = 0;
    for (int seed = 0; seed < 40; ++seed)
        for (int n = 3; n <= 120; ++n) {
            Level lv = makeLevel(n, Audience::Adult, seed);
            const Goal &g0 = lv.goals.front();
            if (g0.kind == GoalKind::Lock) {
                ++lock;
                EXPECT_EQ(g0.need, countTrue(lv.lock));
                // Mirrored pairs: every lock's mirror is locked too when on the board.
                for (int r = 0; r < 8; ++r)
                    for (int c = 0; c < 8; ++c)
                        if (lv.lock[r][c]) { EXPECT_EQ(lv.lock[r][7 - c], lv.mask[r][7 - c]); }
            }
            if (g0.kind == GoalKind::Ice) {
                ++ice;
                int positions = 0;
                for (auto &row : lv.ice)
                    for (int v : row) positions += v > 0;
                EXPECT_EQ(g0.need, positions); // positions, not layers
            }
            if (lv.goals.size() == 2) {
                ++twoColours;
                EXPECT_EQ(lv.goals[1].kind, GoalKind::Color);
                EXPECT_NE(lv.goals[0].color, lv.goals[1].color);
                // The need grows with the level number up to 60, with 5 more on every fifth level
                // and 10 more on every tenth. For n = 30, p is 0.5 and f is 2, so floor(18 + 11 +
                // 10 + 0.5) is 39, and less 6 that leaves 33.
                const double p = std::min(1.0, n / 60.0);
                const int f = n % 10 == 0 ? 2 : n % 5 == 0 ? 1 : 0;
                EXPECT_EQ(g0.need, static_cast<int>(std::floor(18 + p * 22 + f * 5 + 0.5)) - 6);
            }
        }
    EXPECT_GT(ice, 0);
    EXPECT_GT(lock, 0);
    EXPECT_GT(twoColours, 0);
}

TEST(MakeLevel, DoubleIceOnlyOnHardAdultLevels) {
    bool sawDouble = false;
    for (int seed = 0; seed < 30; ++seed)
        for (int n = 3; n <= 100; ++n)
            for (Audience a : kAudiences) {
                Level lv = makeLevel(n, a, seed);
                bool twoLayers = false;
                for (auto &row : lv.ice)
                    for (int v : row) twoLayers |= v == 2;
                // Works in one direction only: a tenth level without double ice passes too. Teen
                // levels are allowed two layers just as Adult ones are.
                if (twoLayers) { EXPECT_TRUE(a != Audience::Kids && n % 10 == 0) << n; }
                sawDouble |= twoLayers;
            }
    EXPECT_TRUE(sawDouble);
}

TEST(MakeLevel, MoveAdjustOnlyAddsMoves) {
    for (Audience a : kAudiences)
        for (int n = 1; n <= 150; n += 3) {
            Level base = makeLevel(n, a, 17, 0), more = makeLevel(n, a, 17, 8);
            EXPECT_EQ(more.moves, base.moves + 8);
            // The same mask, ice and locks show that the adjustment does not shift the random
            // draws that lay out the board.
            EXPECT_EQ(more.mask, base.mask);
            EXPECT_EQ(more.ice, base.ice);
            EXPECT_EQ(more.lock, base.lock);
            EXPECT_EQ(more.colors, base.colors);
            ASSERT_EQ(more.goals.size(), base.goals.size());
            // A score goal rises with the extra moves, while counts of ice, locks or colours stay
            // as they were.
            if (base.goals[0].kind == GoalKind::Score) {
                EXPECT_GT(more.goals[0].need, base.goals[0].need);
            } else {
                EXPECT_EQ(more.goals, base.goals);
            }
            EXPECT_GT(more.stars[0], base.stars[0]);
        }
}

TEST(MakeLevel, MaxColorsCapsTheColourCount) {
    for (int n = 1; n <= 200; ++n) {
        Level capped = makeLevel(n, Audience::Adult, 4, 0, 5), full = makeLevel(n, Audience::Adult, 4, 0);
        EXPECT_EQ(capped.colors, std::min(full.colors, 5));
        EXPECT_EQ(capped.mask, full.mask);
        // Colours count from 0, so a cap of 5 leaves 0 to 4. A goal for colour 5 would ask for
        // pieces that are never dealt.
        for (const Goal &g : capped.goals)
            if (g.kind == GoalKind::Color) { EXPECT_LT(g.color, 5); }
    }
}

TEST(BuildMask, Patterns) {
    // Positions cut out of a full board by each pattern.
    const std::set<std::pair<int, int>> cuts[6] = {
        {{0, 0}, {0, 1}, {0, 6}, {0, 7}, {7, 0}, {7, 1}, {7, 6}, {7, 7}, {1, 0}, {1, 7}, {6, 0}, {6, 7}},
        {{0, 0}, {0, 1}, {0, 2}, {0, 5}, {0, 6}, {0, 7}, {7, 0}, {7, 1}, {7, 2}, {7, 5}, {7, 6}, {7, 7},
         {1, 0}, {1, 1}, {1, 6}, {1, 7}, {6, 0}, {6, 1}, {6, 6}, {6, 7}, {2, 0}, {2, 7}, {5, 0}, {5, 7}},
        {{0, 3}, {0, 4}, {7, 3}, {7, 4}},
        {{0, 0}, {0, 7}, {7, 0}, {7, 7}, {2, 3}, {2, 4}, {5, 3}, {5, 4}},
        {{0, 0}, {0, 1}, {0, 6}, {0, 7}, {7, 0}, {7, 1}, {7, 6}, {7, 7}, {2, 2}, {2, 5}, {5, 2}, {5, 5}},
        {{1, 1}, {1, 2}, {6, 1}, {6, 2}},
    };
    for (int k = 0; k < 6; ++k) {
        // Looks for a seed whose first draw is k, using a throwaway generator for each try. The
        // fresh one below starts again from that seed, so buildMask draws k itself and cuts
        // pattern k. Level 4 is the lowest that gets cut.
        int seed = 1;
        while (Rng(seed).nextInt(6) != k) ++seed;
        Rng rng(seed);
        Grid8<bool> mask = buildMask(4, 8, rng);
        std::set<std::pair<int, int>> cut;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (!mask[r][c]) cut.insert({r, c});
        EXPECT_EQ(cut, cuts[k]) << "pattern " << k;
    }
    // No draw and no cut for levels below 4 and multiples of 3.
    for (int n : {1, 2, 3, 6, 9, 300}) {
        // Two generators with the same seed: if buildMask drew even once, the state of the first
        // would move away from the untouched one.
        Rng rng(5), untouched(5);
        EXPECT_EQ(countTrue(buildMask(n, 8, rng)), 64);
        EXPECT_EQ(rng.s, untouched.s);
    }
}

} // namespace
} // namespace glintara
