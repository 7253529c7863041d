#include <gtest/gtest.h>

#include <set>

#include "tests/support/board_fixture.h"

namespace glintara {
namespace {

// A full board without any line: colours cycle so no three neighbours match.
const std::vector<std::string_view> kCalm = {
    "ABCDEABC", "BCDEABCD", "CDEABCDE", "DEABCDEA", "EABCDEAB", "ABCDEABC", "BCDEABCD", "CDEABCDE",
};

std::vector<std::string_view> withRow(std::vector<std::string_view> rows, int r, std::string_view row) {
    rows[r] = row;
    return rows;
}

TEST(Runs, RowsBeforeColumnsAndMaximal) {
    struct Case {
        std::string_view row0;
        std::vector<std::array<int, 2>> expect;
    } cases[] = {
        {"AAAAAAAA", {{0, 8}}}, // one run of eight
        {"AABAAACC", {{3, 3}}}, // only columns 3 to 5
        {"AA#AA"
         "BCD",
         {}}, // a hole breaks the line
        {"AA.AA"
         "BCD",
         {}}, // so does an empty cell
        {"AAABBBBC", {{0, 3}, {3, 4}}},
    };
    for (const auto &k : cases) {
        auto rows = withRow(kCalm, 0, k.row0);
        rows[1] = "EDEDEDED"; // keep columns free of lines
        Board b = boardFrom(rows);
        RunList found = b.runs();
        ASSERT_EQ(found.count, static_cast<int>(k.expect.size())) << k.row0;
        for (int i = 0; i < found.count; ++i) {
            EXPECT_FALSE(found.items[i].vertical);
            EXPECT_EQ(found.items[i].start, (Pos{0, k.expect[i][0]}));
            EXPECT_EQ(found.items[i].len, k.expect[i][1]);
        }
    }
}

TEST(Runs, CrossingLinesShareACell) {
    Board b = boardFrom({
        "AAABCDEB",
        "ACDEABCD",
        "ADEABCDE",
        "DEABCDEA",
        "EABCDEAB",
        "ABCDEABC",
        "BCDEABCD",
        "CDEABCDE",
    });
    RunList found = b.runs();
    ASSERT_EQ(found.count, 2);
    EXPECT_FALSE(found.items[0].vertical); // rows first
    EXPECT_TRUE(found.items[1].vertical);
    EXPECT_EQ(found.items[1].start, (Pos{0, 0}));
    EXPECT_EQ(found.items[1].len, 3);
}

TEST(CanSwap, Rules) {
    // Row 0 "AABA": swapping (0,2) with (0,3) makes AAAB... a line.
    Board b = boardFrom(withRow(kCalm, 0, "AABAEABC"), {"  -*  L ", "@       ", "        ", "        ", "        ",
                                                        "        ", "        ", "        "});
    b.g[3][3].c = -1; // an empty cell
    struct Case {
        Pos a, b;
        bool legal;
        const char *why;
    } cases[] = {
        {{0, 2}, {0, 3}, true, "makes a line"},
        {{0, 3}, {0, 2}, true, "order does not matter"},
        {{0, 2}, {0, 3}, true, "special pair needs no line"},
        {{0, 3}, {0, 4}, false, "a plain piece beside a bomb makes no line"},
        {{0, 0}, {1, 0}, true, "a rainbow orb swaps with any filled neighbour"},
        {{1, 0}, {1, 1}, true, "in any direction"},
        {{0, 5}, {0, 6}, false, "locked"},
        {{3, 2}, {3, 3}, false, "empty"},
        {{0, 0}, {1, 1}, false, "diagonal"},
        {{0, 0}, {0, 2}, false, "two apart"},
        {{0, 7}, {0, 8}, false, "outside the grid"},
        {{4, 4}, {4, 5}, false, "no line"},
    };
    for (const auto &k : cases) EXPECT_EQ(b.canSwap(k.a, k.b), k.legal) << k.why;

    // A rainbow orb next to a locked piece or an empty cell stays put.
    Board o = boardFrom(
        kCalm, {"@L      ", "        ", "        ", "        ", "        ", "        ", "        ", "        "});
    EXPECT_FALSE(o.canSwap({0, 0}, {0, 1}));
    o.g[1][0].c = -1;
    EXPECT_FALSE(o.canSwap({0, 0}, {1, 0}));
    // The trial leaves the grid as it was.
    auto before = colorsOf(b);
    b.canSwap({0, 2}, {0, 3});
    EXPECT_EQ(colorsOf(b), before);
}

TEST(CanSwap, StandingLineMakesAnyPairLegal) {
    // After a shuffle that gave up, a line may stand; any swap then keeps a line.
    Board b = boardFrom(withRow(kCalm, 7, "AAACDEAB"));
    EXPECT_TRUE(b.canSwap({3, 3}, {3, 4}));
}

TEST(Hint, FirstInReadingOrderHorizontalFirst) {
    // (0,0)-(0,1) and (0,0)-(1,0) are both legal; the horizontal pair wins.
    Board b = boardFrom({
        "ABAAEABC",
        "BAAEABCD",
        "CDEABCDE",
        "DEABCDEA",
        "EABCDEAB",
        "ABCDEABC",
        "BCDEABCD",
        "CDEABCDE",
    });
    ASSERT_TRUE(b.canSwap({0, 0}, {1, 0}));
    auto h = b.hint();
    ASSERT_TRUE(h);
    EXPECT_EQ((*h)[0], (Pos{0, 0}));
    EXPECT_EQ((*h)[1], (Pos{0, 1}));
    Board calm = boardFrom(kCalm);
    EXPECT_FALSE(calm.hasMove());
}

TEST(Board, FillHasNoLinesAndIsReproducible) {
    for (int64_t seed = 0; seed < 400; ++seed) {
        Level lv = makeLevel(1 + seed % 97, static_cast<Audience>(seed % 3), seed);
        Board a(lv), b(lv);
        EXPECT_TRUE(a.runs().empty()) << seed;
        EXPECT_TRUE(a.hasMove()) << seed;
        EXPECT_EQ(a.rng.s, b.rng.s);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                EXPECT_EQ(a.g[r][c].c, b.g[r][c].c);
                EXPECT_EQ(a.g[r][c].id, b.g[r][c].id);
                EXPECT_EQ(a.g[r][c].hole, !lv.mask[r][c]);
                EXPECT_EQ(a.g[r][c].c < 0, a.g[r][c].hole);
            }
    }
}

TEST(Board, WonAndStars) {
    Level lv = plainLevel();
    lv.goals = {{GoalKind::Color, 1, 0, 0}}; // need 0: won before the first move
    Board b(lv);
    EXPECT_TRUE(b.won());
    struct Case {
        int score, stars;
    } cases[] = {{0, 1}, {1999, 1}, {2000, 2}, {2999, 2}, {3000, 3}};
    for (auto k : cases) {
        b.score = k.score;
        EXPECT_EQ(b.stars(), k.stars) << k.score;
    }
    lv.goals = {{GoalKind::Color, 1, 5, 0}};
    Board open(lv);
    open.score = 999999;
    EXPECT_FALSE(open.won());
    EXPECT_EQ(open.stars(), 0);
}

// Cells with no neighbour on the board: no swap is ever legal, so every
// shuffle stage fails and the locks are opened one by one, at most 20.
Level isolatedCells(int locks) {
    Level lv = plainLevel(4, 3);
    lv.goals = {{GoalKind::Lock, -1, locks, 0}};
    int placed = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            lv.mask[r][c] = (r + c) % 2 == 0;
            if (lv.mask[r][c] && r > 0 && placed < locks) lv.lock[r][c] = true, ++placed;
        }
    return lv;
}

TEST(Shuffle, GivesUpReproduciblyAndOpensAtMost20Locks) {
    struct Case {
        int locks, opened;
    } cases[] = {{0, 0}, {3, 3}, {25, 20}};
    for (auto k : cases) {
        Board a(isolatedCells(k.locks)), b(isolatedCells(k.locks)); // construction shuffles
        int still = 0;
        for (auto &row : a.g)
            for (const Cell &x : row) still += x.lock;
        EXPECT_EQ(still, k.locks - k.opened);
        EXPECT_EQ(a.goals[0].have, k.opened) << "opened locks count toward the lock goal";
        EXPECT_EQ(a.rng.s, b.rng.s);
        EXPECT_EQ(colorsOf(a), colorsOf(b));
    }
}

TEST(Shuffle, KeepsPiecesLocksAndIce) {
    Board b = boardFrom(
        kCalm, {"  L     ", "   2    ", "    *   ", "        ", "        ", "        ", "        ", "        "});
    const Cell locked = b.g[0][2];
    std::multiset<int> ids;
    for (auto &row : b.g)
        for (const Cell &x : row) ids.insert(x.id);
    b.shuffle();
    EXPECT_TRUE(b.runs().empty());
    EXPECT_TRUE(b.hasMove());
    EXPECT_EQ(b.g[0][2].id, locked.id);
    EXPECT_EQ(b.g[0][2].c, locked.c);
    EXPECT_EQ(b.g[1][3].ice, 2);
    std::multiset<int> after;
    int bombs = 0;
    for (auto &row : b.g)
        for (const Cell &x : row) after.insert(x.id), bombs += x.sp == Special::Bomb;
    EXPECT_EQ(after, ids);
    EXPECT_EQ(bombs, 1);
}

} // namespace
} // namespace glintara
