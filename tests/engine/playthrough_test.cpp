#include <gtest/gtest.h>

#include <set>

#include "engine/board.h"
#include "tests/support/legal_pairs.h"

namespace glintara {
namespace {

// Plays a level with moves chosen by `pick` (its own generator, not the
// board's), sometimes a hammer blow, and the bonus when won; checks the
// board after every action.
struct Playthrough {
    Board board;
    std::vector<Phases> steps;
    std::set<int> seen; // every id ever on the board

    explicit Playthrough(const Level &lv) : board(lv) { noteIds(); }

    void noteIds() {
        for (auto &row : board.g)
            for (const Cell &x : row)
                if (!x.empty()) seen.insert(x.id);
    }

    void check(const Phases &phases, int nidBefore, int scoreBefore, int bonusPoints) {
        int sum = 0;
        std::set<int> onBoard;
        for (const Phase &ph : phases) sum += ph.score;
        ASSERT_EQ(board.score, scoreBefore + sum + bonusPoints);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                const Cell &x = board.g[r][c];
                ASSERT_EQ(x.empty(), x.hole) << "cell " << r << "," << c << " left empty";
                if (x.hole) continue;
                ASSERT_TRUE(onBoard.insert(x.id).second) << "duplicate id " << x.id;
                ASSERT_LT(x.id, board.nid);
                // An id not seen before must be new, never a reused one.
                if (!seen.count(x.id)) { ASSERT_GE(x.id, nidBefore); }
            }
        noteIds();
    }

    void play(uint32_t seed) {
        Rng pick(seed);
        while (board.moves > 0 && !board.won()) {
            const int nid = board.nid, score = board.score;
            Phases phases;
            if (pick.nextInt(10) == 0) {
                // One draw at a time: a call's arguments are evaluated in the compiler's order.
                const int c = pick.nextInt(8);
                const int r = pick.nextInt(8);
                phases = board.smash(r, c);
            } else {
                auto pairs = legalPairs(board);
                if (pairs.empty()) break; // a shuffle gave up
                auto [a, b] = pairs[pick.nextInt(static_cast<int>(pairs.size()))];
                phases = board.swap(a, b);
                ASSERT_FALSE(phases.empty());
            }
            check(phases, nid, score, 0);
            steps.push_back(std::move(phases));
        }
        if (board.won()) {
            const int nid = board.nid, score = board.score;
            const int converted = std::max(0, board.moves - 3) * 300;
            Phases phases = board.bonus();
            check(phases, nid, score, converted);
            steps.push_back(std::move(phases));
        }
    }
};

TEST(Playthrough, BoardStaysSoundOverManyLevels) {
    int won = 0;
    for (int i = 0; i < 120; ++i) {
        Level lv = makeLevel(1 + i * 7 % 150, static_cast<Audience>(i % 3), i);
        Playthrough p(lv);
        p.play(1000 + i);
        if (HasFatalFailure()) return;
        won += p.board.won();
    }
    EXPECT_GT(won, 0);
}

TEST(Playthrough, SameLevelAndMovesSameGame) {
    for (int i = 0; i < 20; ++i) {
        Level lv = makeLevel(10 + i * 13, static_cast<Audience>(i % 3), 5);
        Playthrough a(lv), b(lv);
        a.play(77 + i);
        b.play(77 + i);
        EXPECT_EQ(a.steps, b.steps);
        EXPECT_EQ(a.board.rng.s, b.board.rng.s);
        EXPECT_EQ(a.board.score, b.board.score);
        EXPECT_EQ(a.board.goals, b.board.goals);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                EXPECT_EQ(a.board.g[r][c].c, b.board.g[r][c].c);
                EXPECT_EQ(a.board.g[r][c].id, b.board.g[r][c].id);
                EXPECT_EQ(a.board.g[r][c].sp, b.board.g[r][c].sp);
            }
    }
}

// Every player must see the same daily level unfold from the same moves, in
// this version and the next: a change to any draw or order shows up here.
TEST(Playthrough, PinnedReplay) {
    struct Case {
        int n;
        Audience a;
        int seed;
        int score, nid;
        uint32_t rng;
    } cases[] = {
        {1, Audience::Teen, 11, 15300, 219, 417283221u},
        {47, Audience::Adult, 36871, 21460, 244, 793392389u},
        {90, Audience::Kids, 44, 33980, 345, 1225792674u},
    };
    for (const Case &k : cases) {
        Playthrough p(makeLevel(k.n, k.a, k.seed, 2));
        p.play(2024);
        EXPECT_EQ(p.board.score, k.score) << k.n;
        EXPECT_EQ(p.board.nid, k.nid) << k.n;
        EXPECT_EQ(p.board.rng.s, k.rng) << k.n;
    }
}

} // namespace
} // namespace glintara
