#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/support/board_fixture.h"

namespace glintara {
namespace {

// Lines and legal pairs are found with bit sets; these tests hold them to the plain
// cell-by-cell rules on boards full of holes, gaps, locks, specials and standing lines.

// Every line of three or more, as (row, column, length, vertical), scanned cell by cell.
std::vector<std::array<int, 4>> scanLines(const Board &b) {
    std::vector<std::array<int, 4>> out;
    for (int vertical = 0; vertical < 2; ++vertical)
        for (int a = 0; a < kSide; ++a)
            for (int i = 0; i < kSide;) {
                auto at = [&](int j) { return vertical ? b.cl(j, a) : b.cl(a, j); };
                int e = i + 1;
                while (e < kSide && at(e) == at(i)) ++e;
                if (at(i) >= 0 && e - i >= 3)
                    out.push_back(vertical ? std::array<int, 4>{i, a, e - i, 1} : std::array<int, 4>{a, i, e - i, 0});
                i = e;
            }
    return out;
}

// The swap rule spelled out: neighbours, unlocked, filled; specials need no line; with a
// line standing (a shuffle gave up) any such pair; else a trial exchange must make a line.
bool legalByTrial(Board &b, Pos a, Pos p) {
    if (!b.in(a) || !b.in(p) || std::abs(a.r - p.r) + std::abs(a.c - p.c) != 1) return false;
    const Cell &x = b.g[a.r][a.c], &y = b.g[p.r][p.c];
    if (x.lock || y.lock || x.empty() || y.empty()) return false;
    if ((x.sp != Special::None && y.sp != Special::None) || x.sp == Special::Color || y.sp == Special::Color)
        return true;
    if (!scanLines(b).empty()) return true;
    b.swapRaw(a, p);
    const bool line = !scanLines(b).empty();
    b.swapRaw(a, p);
    return line;
}

// A random grid: few colours (lines stand) or many, colours past the level's own, holes,
// gaps, locks and specials.
Board randomBoard(Rng &rng) {
    Board b = boardFrom(std::vector<std::string_view>(8, "AAAAAAAA"));
    const int colours = 3 + rng.nextInt(8);
    for (auto &row : b.g)
        for (Cell &x : row) {
            x = Cell{};
            const int roll = rng.nextInt(20);
            x.hole = roll == 0;
            x.c = static_cast<int8_t>(x.hole || roll == 1 ? -1 : rng.nextInt(colours));
            x.lock = !x.hole && roll == 2;
            if (x.c >= 0 && roll >= 17) x.sp = static_cast<Special>(1 + rng.nextInt(4));
            x.id = x.hole ? 0 : 1 + rng.nextInt(1000);
        }
    return b;
}

TEST(LegalMoves, MatchTheSwapRuleOnRandomBoards) {
    Rng rng(2024);
    int legalSeen = 0, standing = 0;
    for (int n = 0; n < 3000; ++n) {
        Board b = randomBoard(rng);
        const auto lines = scanLines(b);
        standing += !lines.empty();

        std::vector<std::array<int, 4>> runs;
        for (const glintara::Run &run : b.runs())
            runs.push_back({run.start.r, run.start.c, run.len, run.vertical ? 1 : 0});
        ASSERT_EQ(runs, lines) << "board " << n;

        const MoveSet moves = b.legalMoves();
        std::vector<std::array<Pos, 2>> listed, expected;
        moves.forEach([&](Pos a, Pos p) { listed.push_back({a, p}); });
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                for (Pos p : {Pos{r, c + 1}, Pos{r + 1, c}}) {
                    const bool legal = legalByTrial(b, {r, c}, p);
                    if (legal) expected.push_back({Pos{r, c}, p});
                    ASSERT_EQ(b.canSwap({r, c}, p), legal) << "board " << n << " at " << r << "," << c;
                    ASSERT_EQ(b.canSwap(p, {r, c}), legal) << "either order";
                }
        ASSERT_EQ(listed, expected) << "board " << n;
        ASSERT_EQ(moves.count(), static_cast<int>(expected.size()));
        ASSERT_EQ(b.hasMove(), !expected.empty());
        if (!expected.empty()) { ASSERT_EQ(b.hint(), expected.front()) << "the hint is the first pair"; }
        legalSeen += static_cast<int>(expected.size());
    }
    // The random boards cover both stable and standing grids.
    EXPECT_GT(standing, 300);
    EXPECT_LT(standing, 2900);
    EXPECT_GT(legalSeen, 3000);
}

} // namespace
} // namespace glintara
