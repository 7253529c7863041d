/*
 * Plays single turns on hand-built boards and checks the phases they report and the state they
 * leave. Typically a test starts from a board without lines, sets specials, locks or ice directly
 * on its cells, then calls swap(), cascade(), smash() or bonus(). The first phase holds the effect
 * under test; later ones depend on refills drawn from the board's generator, so tests that name
 * the removed cells look at the first.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/support/board_fixture.h"

namespace glintara {
namespace {

using Cells = std::set<std::pair<int, int>>;

// A calm board in colours B to E (no line anywhere), with colour A painted on
// the given cells. `flip` mirrors everything across the diagonal, which turns
// rows into columns for the same case.
Board painted(std::initializer_list<Pos> as, bool flip = false) {
    std::vector<std::string> rows(8, std::string(8, ' '));
    // Colours step by two along a row and by one down a column, so no neighbours match: row 0
    // reads BDBDBDBD and row 1 CECECECE. No swap of plain neighbours makes a line either, so a
    // swap accepted on this board owes it to specials or to the painted A cells.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) rows[r][c] = static_cast<char>('B' + (flip ? c + 2 * r : r + 2 * c) % 4);
    for (Pos p : as) (flip ? rows[p.c][p.r] : rows[p.r][p.c]) = 'A';
    std::vector<std::string_view> views(rows.begin(), rows.end());
    return boardFrom(views);
}

// Finds a cell of the unflipped layout on a painted() board: with flip, (2, 3) becomes (3, 2).
// Both functions must get the same flip, or the test swaps the wrong cells.
Pos at(Pos p, bool flip) { return flip ? Pos{p.c, p.r} : p; }

Cells popped(const Phase &ph) {
    Cells out;
    for (const auto &p : ph.pop) out.insert({p.r, p.c});
    return out;
}

Cells rowAndColumn(int r, int c) {
    Cells out;
    for (int k = 0; k < 8; ++k) out.insert({r, k}), out.insert({k, c});
    return out;
}

TEST(Swap, LineOfFourMakesAStripedGemOnTheMovedPiece) {
    for (bool flip : {false, true}) {
        Board b = painted({{3, 0}, {3, 1}, {3, 3}, {2, 2}}, flip);
        Phases out = b.swap(at({2, 2}, flip), at({3, 2}, flip));
        ASSERT_FALSE(out.empty());
        const Phase &ph = out[0];
        const Pos spot = at({3, 2}, flip);
        ASSERT_EQ(ph.made.size(), 1u);
        // A horizontal line makes a column-clearing gem, a vertical one a row-clearing gem.
        EXPECT_EQ(ph.made[0].sp, flip ? Special::LineH : Special::LineV);
        EXPECT_EQ(ph.made[0].r, spot.r);
        EXPECT_EQ(ph.made[0].c, spot.c);
        EXPECT_EQ(ph.made[0].color, 0);
        EXPECT_EQ(ph.made[0].id, 65) << "the new special is a new piece";
        // Three of the four pieces go and the fourth cell holds the new gem, so the score is 180 +
        // 80 = 260.
        EXPECT_EQ(ph.pop.size(), 3u);
        EXPECT_EQ(ph.score, 3 * 60 + 80);
        EXPECT_EQ(b.moves, 19);
    }
}

// With no moved cells passed in, the special goes to index length / 2 of the line: 4 / 2 = 2, 5 /
// 2 = 2 and 6 / 2 = 3. Each line here starts at column 0, so the index is also the column.
TEST(Cascade, SpecialsFromFallingLinesSitInTheMiddle) {
    struct Case {
        std::initializer_list<Pos> as;
        Special sp;
        Pos spot;
    } cases[] = {
        {{{3, 0}, {3, 1}, {3, 2}, {3, 3}}, Special::LineV, {3, 2}},                 // four: third cell
        {{{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}, Special::Color, {3, 3}}, // six: one orb
        {{{3, 0}, {3, 1}, {3, 2}, {3, 3}, {3, 4}}, Special::Color, {3, 2}},
    };
    for (const auto &k : cases) {
        Board b = painted(k.as);
        Phases out;
        b.cascade({}, out);
        ASSERT_FALSE(out.empty());
        ASSERT_EQ(out[0].made.size(), 1u);
        EXPECT_EQ(out[0].made[0].sp, k.sp);
        EXPECT_EQ((Pos{out[0].made[0].r, out[0].made[0].c}), k.spot);
        EXPECT_EQ(out[0].pop.size(), k.as.size() - 1);
    }
}

// The shared cell turns both lines into one bomb, even when one is four long and would make a
// striped gem alone. It counts once: five painted cells, one kept for the bomb, leave four
// removals.
TEST(Cascade, CrossingLinesMakeOneBombOnTheSharedCell) {
    struct Case {
        const char *shape;
        std::initializer_list<Pos> as;
        Pos shared;
    } cases[] = {
        {"L", {{3, 0}, {3, 1}, {3, 2}, {4, 2}, {5, 2}}, {3, 2}},
        {"T", {{3, 0}, {3, 1}, {3, 2}, {4, 1}, {5, 1}}, {3, 1}},
        {"cross", {{3, 0}, {3, 1}, {3, 2}, {2, 1}, {4, 1}}, {3, 1}},
        {"four crossing three", {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {4, 0}, {5, 0}}, {3, 0}},
    };
    for (const auto &k : cases) {
        Board b = painted(k.as);
        ASSERT_EQ(b.runs().count, 2) << k.shape;
        Phases out;
        b.cascade({}, out);
        const Phase &ph = out.at(0);
        ASSERT_EQ(ph.made.size(), 1u) << k.shape;
        EXPECT_EQ(ph.made[0].sp, Special::Bomb) << k.shape;
        EXPECT_EQ((Pos{ph.made[0].r, ph.made[0].c}), k.shared) << k.shape;
        EXPECT_EQ(ph.pop.size(), k.as.size() - 1) << k.shape;
        EXPECT_FALSE(popped(ph).count({k.shared.r, k.shared.c})) << k.shape;
    }
}

TEST(Swap, LongLineCrossingAShortOneAtTheMovedPiece) {
    // A row of five crossed by a column of three makes an orb there; turned
    // by a quarter, the row of three is listed first and its bomb wins.
    for (bool flip : {false, true}) {
        Board b = painted({{3, 0}, {3, 1}, {3, 3}, {3, 4}, {4, 2}, {5, 2}, {2, 2}}, flip);
        Phases out = b.swap(at({2, 2}, flip), at({3, 2}, flip));
        ASSERT_FALSE(out.empty());
        ASSERT_EQ(out[0].made.size(), 1u);
        EXPECT_EQ(out[0].made[0].sp, flip ? Special::Bomb : Special::Color);
        EXPECT_EQ((Pos{out[0].made[0].r, out[0].made[0].c}), at({3, 2}, flip));
    }
}

TEST(Combo, TwoStripedGemsHitRowAndColumnOfTheSecondPosition) {
    const Special kinds[][2] = {
        {Special::LineH, Special::LineH}, {Special::LineV, Special::LineH}, {Special::LineV, Special::LineV}};
    for (auto [sa, sb] : kinds) {
        Board b = painted({});
        b.g[3][3].sp = sa;
        b.g[3][4].sp = sb;
        Phases out = b.swap({3, 3}, {3, 4});
        const Phase &ph = out.at(0);
        // The cross is centred on the second position whichever kinds were swapped. Two LineH gems
        // firing by their own kind would clear no column.
        EXPECT_EQ(popped(ph), rowAndColumn(3, 4));
        ASSERT_GE(ph.beams.size(), 2u);
        EXPECT_EQ(ph.beams[0], (Phase::Beam{3, 4, Special::LineH}));
        EXPECT_EQ(ph.beams[1], (Phase::Beam{3, 4, Special::LineV}));
        EXPECT_EQ(ph.beams.size(), 2u) << "the swapped gems do not fire again";
    }
}

// The double blast is centred on the second position, (0, 0), and reaches two cells out. Rows and
// columns below zero are off the board, so 3 by 3 cells remain. A single bomb reaches one cell and
// would take only four here.
TEST(Combo, TwoBombsInACornerStayOnTheBoard) {
    Board b = painted({});
    b.g[0][1].sp = Special::Bomb;
    b.g[0][0].sp = Special::Bomb;
    Phases out = b.swap({0, 1}, {0, 0});
    const Phase &ph = out.at(0);
    Cells square;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) square.insert({r, c});
    EXPECT_EQ(popped(ph), square);
    for (const auto &p : ph.pop) EXPECT_EQ(p.by, Special::Bomb);
    EXPECT_EQ(ph.beams, (std::vector<Phase::Beam>{{0, 0, Special::Bomb}}));
}

TEST(Combo, BombWithStripedGemSweepsThreeRowsAndColumns) {
    Board b = painted({});
    b.g[4][4].sp = Special::Bomb;
    b.g[4][5].sp = Special::LineV;
    Phases out = b.swap({4, 4}, {4, 5});
    Cells expect;
    // Rows 3 to 5 and columns 4 to 6 overlap in nine cells, so 24 + 24 - 9 = 39 are expected.
    for (int i = -1; i <= 1; ++i) {
        Cells rc = rowAndColumn(4 + i, 5 + i);
        expect.insert(rc.begin(), rc.end());
    }
    EXPECT_EQ(popped(out.at(0)), expect);
}

TEST(Combo, RainbowOrbWithPlainPieceTakesItsColour) {
    Board b = painted({});
    b.g[3][3].sp = Special::Color;
    const int k = b.g[3][4].c;
    // The orb's own cell is listed by hand, because its piece has another colour than the partner
    // and the search below would miss it.
    Cells expect = {{3, 3}}, lockedOnes;
    // The colour fills 16 cells, four in each odd row. The four in row 5 get locks, so the other
    // 12 and the orb are expected to go.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (b.g[r][c].c == k) (r == 5 ? lockedOnes : expect).insert({r, c});
    for (auto [r, c] : lockedOnes) b.g[r][c].lock = 1;
    ASSERT_FALSE(lockedOnes.empty());
    Phases out = b.swap({3, 3}, {3, 4});
    const Phase &ph = out.at(0);
    EXPECT_EQ(popped(ph), expect);
    // Locked pieces of the colour only lose their locks.
    Cells opened;
    for (const auto &l : ph.locks) opened.insert({l.r, l.c});
    EXPECT_EQ(opened, lockedOnes);
    EXPECT_TRUE(ph.made.empty());
    EXPECT_TRUE(ph.beams.empty());
}

TEST(Combo, TwoRainbowOrbsClearEverythingAndOpenEveryLock) {
    Board b = painted({});
    b.g[3][3].sp = Special::Color;
    b.g[3][4].sp = Special::Color;
    b.g[6][1].lock = b.g[7][7].lock = 1;
    Phases out = b.swap({3, 3}, {3, 4});
    EXPECT_EQ(out.at(0).pop.size(), 62u);
    EXPECT_EQ(out.at(0).locks.size(), 2u);
}

TEST(Combo, RainbowOrbConvertsThePartnersColour) {
    for (Special partner : {Special::LineH, Special::Bomb}) {
        Board b = painted({});
        b.g[3][3].sp = Special::Color;
        b.g[3][4].sp = partner;
        const int k = b.g[3][4].c;
        int ofColour = 0;
        for (auto &row : b.g)
            for (const Cell &x : row) ofColour += x.c == k;
        Phases out = b.swap({3, 3}, {3, 4});
        const Phase &ph = out.at(0);
        ASSERT_EQ(static_cast<int>(ph.made.size()), ofColour);
        for (const auto &m : ph.made) {
            if (partner == Special::Bomb) {
                EXPECT_EQ(m.sp, Special::Bomb);
            } else {
                EXPECT_TRUE(m.sp == Special::LineH || m.sp == Special::LineV);
            }
            EXPECT_EQ(m.color, k);
        }
        // The swapped pieces are removed plain and fire nothing of their own.
        for (const auto &p : ph.pop)
            if ((p.r == 3 && p.c == 3) || (p.r == 3 && p.c == 4)) { EXPECT_EQ(p.sp, Special::None); }
        for (const auto &beam : ph.beams) EXPECT_FALSE(beam.r == 3 && (beam.c == 3 || beam.c == 4));
        // All 16 pieces of the colour are converted, the partner among them, but the partner does
        // not fire, so at least 15 beams are due.
        EXPECT_GE(ph.beams.size(), static_cast<size_t>(ofColour - 1));
    }
}

TEST(Clear, LocksAndIce) {
    Board b = painted({{3, 0}, {3, 1}, {3, 2}});
    b.g[3][1].lock = 1;
    b.g[3][2].ice = 2;
    // A goal lists its kind, colour, needed count and count so far, with -1 for no colour. One
    // opened lock fills the first goal, while ice counts only when its last layer breaks.
    b.goals = {{GoalKind::Lock, -1, 1, 0}, {GoalKind::Ice, -1, 1, 0}};
    const int lockedId = b.g[3][1].id;
    Phases out;
    b.cascade({}, out);
    const Phase &ph = out.at(0);
    EXPECT_EQ(popped(ph), (Cells{{3, 0}, {3, 2}}));
    EXPECT_EQ(ph.locks, (std::vector<Phase::At>{{3, 1}}));
    EXPECT_EQ(ph.ice, (std::vector<Phase::At>{{3, 2}}));
    EXPECT_EQ(b.goals[0].have, 1);
    EXPECT_EQ(b.goals[1].have, 0) << "one layer of two is broken";
    EXPECT_EQ(b.g[3][2].ice, 1);
    // The locked piece kept its place (nothing below it moved) and its colour.
    EXPECT_EQ(b.g[3][1].id, lockedId);
    // A second removal breaks the last layer and counts once.
    b.smash(3, 2);
    EXPECT_EQ(b.g[3][2].ice, 0);
    EXPECT_EQ(b.goals[1].have, 1);
}

// Falls are listed from the bottom up and new pieces from the top down. In "A..ALA.A" the lock at
// row 4 stays put: the piece at 5 falls to 6, the one at 0 falls to 2, and rows 0, 1 and 5 are
// refilled, even the one beneath the lock. A hole is passed over instead: in the last case the
// piece at 4 falls past row 5 to row 7.
TEST(Gravity, Columns) {
    struct Case {
        const char *column; // rows 0..7 of column 0: 'A' piece, '.' empty, 'L' locked piece, '#' hole
        std::vector<std::array<int, 2>> falls;  // from, to
        std::vector<std::array<int, 2>> spawns; // row, drop
    } cases[] = {
        {"AA..A.AA", {{4, 5}, {1, 4}, {0, 3}}, {{0, 3}, {1, 2}, {2, 1}}},
        {"A..ALA.A", {{5, 6}, {0, 2}}, {{0, 3}, {1, 2}, {5, 1}}},
        {"AAAAA#..", {{4, 7}, {3, 6}, {2, 4}, {1, 3}, {0, 2}}, {{0, 2}, {1, 1}}},
    };
    for (const auto &k : cases) {
        std::vector<std::string> rows(8, "BCDEBCDE");
        for (int r = 0; r < 8; ++r) rows[r][0] = k.column[r] == 'L' ? 'A' : k.column[r];
        std::vector<std::string_view> views(rows.begin(), rows.end());
        Board b = boardFrom(views);
        for (int r = 0; r < 8; ++r) b.g[r][0].lock = k.column[r] == 'L';
        const int nid = b.nid;
        std::vector<int> idAt(8);
        for (int r = 0; r < 8; ++r) idAt[r] = b.g[r][0].id;
        Phase ph = newPhase(1);
        b.gravity(ph);
        ASSERT_EQ(ph.fall.size(), k.falls.size()) << k.column;
        for (size_t i = 0; i < k.falls.size(); ++i)
            EXPECT_EQ(ph.fall[i], (Phase::Fall{idAt[k.falls[i][0]], k.falls[i][0], k.falls[i][1], 0})) << k.column;
        ASSERT_EQ(ph.spawn.size(), k.spawns.size()) << k.column;
        // The drop counts the column's new pieces from that row down: with rows 0, 1 and 5 to
        // refill, the drops are 3, 2 and 1.
        for (size_t i = 0; i < k.spawns.size(); ++i) {
            EXPECT_EQ(ph.spawn[i].r, k.spawns[i][0]) << k.column;
            EXPECT_EQ(ph.spawn[i].drop, k.spawns[i][1]) << k.column;
            EXPECT_EQ(ph.spawn[i].id, nid + static_cast<int>(i)) << "fresh ids";
        }
        for (int r = 0; r < 8; ++r) EXPECT_EQ(b.g[r][0].c < 0, b.g[r][0].hole) << k.column;
    }
}

TEST(Smash, LockOpensAndBombFires) {
    Board b = painted({});
    b.g[2][2].lock = 1;
    b.g[5][5].sp = Special::Bomb;
    // No line stands on the painted board, so opening the lock moves nothing and the bomb is still
    // at (5, 5) for the second blow.
    Phases lock = b.smash(2, 2);
    EXPECT_TRUE(lock.at(0).pop.empty());
    EXPECT_EQ(lock.at(0).locks, (std::vector<Phase::At>{{2, 2}}));
    EXPECT_EQ(b.moves, 20) << "the hammer spends no move";
    Phases bomb = b.smash(5, 5);
    EXPECT_EQ(bomb.at(0).beams, (std::vector<Phase::Beam>{{5, 5, Special::Bomb}}));
    EXPECT_EQ(bomb.at(0).pop.size(), 9u);
    EXPECT_EQ(bomb.at(0).pop[0].by, Special::None);
    b.g[0][0].hole = true, b.g[0][0].c = -1;
    EXPECT_TRUE(b.smash(0, 0).empty());
    EXPECT_TRUE(b.smash(-1, 3).empty());
}

TEST(Swap, RefusedSwapChangesNothing) {
    Board b = painted({{3, 0}, {3, 1}, {3, 3}, {2, 2}});
    auto before = colorsOf(b);
    // The first pair makes no line and the second is diagonal. The third would complete a line of
    // four, but no move is left, and the refusal must not take the count below zero.
    EXPECT_TRUE(b.swap({4, 4}, {4, 5}).empty());
    EXPECT_TRUE(b.swap({2, 2}, {3, 3}).empty());
    b.moves = 0;
    EXPECT_TRUE(b.swap({2, 2}, {3, 2}).empty());
    EXPECT_EQ(colorsOf(b), before);
    EXPECT_EQ(b.moves, 0);
}

// Three cells in a row and one below: after the row is cleared and refilled,
// only one exact draw could make a line again, so this swap leaves no move.
TEST(Swap, LeavingNoMoveReshufflesAndMarksTheLastPhase) {
    for (const Phase &ph : painted({{3, 0}, {3, 1}, {3, 3}, {2, 2}}).swap({2, 2}, {3, 2}))
        EXPECT_FALSE(ph.shuffled) << "a move is left: no reshuffle";

    Board b =
        boardFrom({"AAB#####", "##A#####", "########", "########", "########", "########", "########", "########"});
    const Pos a{0, 2}, below{1, 2};
    Board unshuffled = b; // the same turn by its steps, without the reshuffle
    // These steps repeat what swap() does before it reshuffles: spend the move, exchange the
    // pieces, then cascade with both positions, so that a special would land as in the real turn.
    // The copy starts with the same generator state, so its refills draw the same colours.
    --unshuffled.moves;
    unshuffled.swapRaw(a, below);
    const Pos moved[2] = {a, below};
    Phases expected;
    unshuffled.cascade(moved, expected);
    ASSERT_FALSE(unshuffled.hasMove()) << "the fixture must leave no move";
    Board shuffled = unshuffled;
    shuffled.shuffle();

    Phases out = b.swap(a, below);
    ASSERT_FALSE(out.empty());
    EXPECT_TRUE(out.back().shuffled);
    out.back().shuffled = false;
    EXPECT_EQ(out, expected) << "the phases and their draws are the turn's own";
    // swap() must have drawn exactly what the cascade and one reshuffle draw. A state equal to the
    // unshuffled one would mean that no reshuffle took place.
    EXPECT_EQ(b.rng.s, shuffled.rng.s);
    EXPECT_NE(b.rng.s, unshuffled.rng.s);
    EXPECT_EQ(colorsOf(b), colorsOf(shuffled));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(b.g[0][c].id, shuffled.g[0][c].id);
    EXPECT_EQ(b.g[1][2].id, shuffled.g[1][2].id);
}

TEST(Swap, CombinationThenLinesBothStartAtChainOne) {
    Board b = painted({{7, 4}, {7, 5}, {7, 6}}); // a line left standing
    b.g[0][0].sp = Special::LineH;
    b.g[0][1].sp = Special::LineV;
    // The combination clears row 0 and column 1 and leaves the line in row 7 to the cascade. The
    // cascade starts its own count, so the chains run 1, 1, 2, 3: from index 2 on, chain equals
    // index.
    Phases out = b.swap({0, 0}, {0, 1});
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0].chain, 1);
    EXPECT_EQ(out[1].chain, 1);
    for (size_t i = 2; i < out.size(); ++i) EXPECT_EQ(out[i].chain, static_cast<int>(i));
}

// Up to three moves become gems and the others pay 300 points each: 7 moves give three gems and 4
// * 300 = 1200 points.
TEST(Bonus, MovesLeftBecomePointsAndStripedGems) {
    struct Case {
        int moves, points, gems;
    } cases[] = {{7, 1200, 3}, {3, 0, 3}, {2, 0, 2}, {0, 0, 0}};
    for (auto k : cases) {
        Board b = painted({});
        b.moves = k.moves;
        Phases out = b.bonus();
        int gems = 0, phaseScore = 0;
        for (const Phase &ph : out) {
            phaseScore += ph.score;
            // A gem's phase is told from the cascades after it by its first removal, which is the
            // cell where the gem was made. In a cascade the made cell is kept.
            if (!ph.made.empty() && !ph.pop.empty() && ph.pop[0].r == ph.made[0].r && ph.pop[0].c == ph.made[0].c) {
                ++gems;
                EXPECT_EQ(ph.chain, 1);
                EXPECT_TRUE(ph.made[0].sp == Special::LineH || ph.made[0].sp == Special::LineV);
                EXPECT_EQ(ph.beams.at(0).sp, ph.made[0].sp) << "the gem fires first";
            }
        }
        EXPECT_EQ(gems, k.gems);
        EXPECT_EQ(b.score, k.points + phaseScore);
        EXPECT_EQ(b.moves, 0);
    }
}

TEST(Bonus, MoveWithoutCandidatesIsSpentWithoutADraw) {
    Level lv = plainLevel();
    // Only one cell remains, and its lock rules it out for a gem, so neither move finds a
    // candidate. Both must still be used up, with the generator left untouched.
    for (auto &row : lv.mask) row.fill(false);
    lv.mask[0][0] = true;
    Board b(lv);
    b.g[0][0].lock = 1;
    const uint32_t state = b.rng.s;
    b.moves = 2;
    EXPECT_TRUE(b.bonus().empty());
    EXPECT_EQ(b.moves, 0);
    EXPECT_EQ(b.rng.s, state);
}

} // namespace
} // namespace glintara
