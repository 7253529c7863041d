// The playtest bots: legal choices, the goal measure greedy climbs, and how the players rank.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "bot/goal_progress.h"
#include "bot/move.h"
#include "bot/run_pool.h"
#include "tests/support/board_fixture.h"
#include "tests/support/legal_pairs.h"

namespace glintara::bot {
namespace {

// Teen levels of every goal kind (ice, lock, colour) that the bots find hard to very hard.
std::vector<Level> hardSet() {
    std::vector<Level> out;
    for (int n : {20, 30, 45, 56, 70}) out.push_back(makeLevel(n, Audience::Teen, 11));
    return out;
}

double winRate(const std::vector<LevelStats> &stats) {
    int wins = 0, runs = 0;
    for (const LevelStats &s : stats) wins += s.wins, runs += s.runs;
    return runs ? static_cast<double>(wins) / runs : 0;
}

std::vector<LevelStats> play(const std::vector<Level> &levels, PlayerSetup player, int runs, int jobs = 2) {
    return playLevels(levels, RunPlan{player, runs, 5, {}, jobs});
}

TEST(RandomMove, DrawsEveryLegalSwapAndNothingElseAboutEvenly) {
    Board b(makeLevel(40, Audience::Teen, 11));
    auto legal = legalPairs(b);
    ASSERT_GE(legal.size(), 3u);
    std::map<std::pair<int, int>, int> seen;
    Rng rng(3);
    const int draws = 200 * static_cast<int>(legal.size());
    for (int i = 0; i < draws; ++i) {
        Move m;
        ASSERT_TRUE(randomMove(b, rng, m));
        ASSERT_TRUE(std::find(legal.begin(), legal.end(), std::array<Pos, 2>{m.a, m.b}) != legal.end());
        seen[{m.a.r * 8 + m.a.c, m.b.r * 8 + m.b.c}]++;
    }
    ASSERT_EQ(seen.size(), legal.size());
    for (const auto &[pair, count] : seen) EXPECT_NEAR(count, 200, 60);
    EXPECT_EQ(legalPairs(b), legal); // the trials left the board as it was
}

TEST(RandomMove, NothingWhenNoSwapIsLegal) {
    // Two pieces on an otherwise cut-out board: no swap can line up three.
    Board b =
        boardFrom({"AB######", "########", "########", "########", "########", "########", "########", "########"});
    Rng rng(1);
    Move m;
    EXPECT_FALSE(randomMove(b, rng, m));
    EXPECT_TRUE(legalMoves(b).empty());
}

TEST(GoalProgress, MeasuresEachKindOfGoal) {
    // Double ice at (1,1): breaking one of its two layers is half of an ice goal's work.
    const std::vector<std::string_view> rows{"ABCDABCD", "CDABCDAB", "ABCDABCD", "CDABCDAB",
                                             "ABCDABCD", "CDABCDAB", "ABCDABCD", "CDABCDAB"};
    Board ice = boardFrom(rows, {" 2      "});
    ice.goals = {{GoalKind::Ice, -1, 1, 0}};
    ice.lv.ice = {};
    ice.lv.ice[0][1] = 2;
    EXPECT_DOUBLE_EQ(goalProgress(ice), 0.0);
    ice.g[0][1].ice = 1;
    EXPECT_DOUBLE_EQ(goalProgress(ice), 0.5);

    Board b = boardFrom(rows);
    b.goals = {{GoalKind::Score, -1, 1000, 0}, {GoalKind::Color, 2, 10, 5}};
    b.score = 500;
    EXPECT_DOUBLE_EQ(goalProgress(b), (0.5 + 0.5) / 2);
    b.score = 5000; // a score past the goal counts as the goal, no more
    b.goals[1].have = 10;
    EXPECT_DOUBLE_EQ(goalProgress(b), 1.0);
    b.goals = {{GoalKind::Lock, -1, 4, 1}};
    EXPECT_DOUBLE_EQ(goalProgress(b), 0.25);
}

TEST(Players, SameSeedSameResultsWhateverTheNumberOfJobs) {
    std::vector<Level> levels = hardSet();
    for (PlayerSetup player : {PlayerSetup{PlayerKind::Greedy}, PlayerSetup{PlayerKind::Mcts, 8}}) {
        RunPlan plan{player, 3, 42, {3, 2}, 1};
        std::vector<LevelStats> one = playLevels(levels, plan);
        plan.jobs = 2;
        EXPECT_EQ(playLevels(levels, plan), one);
        plan.jobs = 3;
        EXPECT_EQ(playLevels(levels, plan), one);
        plan.seed = 43; // the seed is what varies the runs
        EXPECT_NE(playLevels(levels, plan), one);
    }
    // A level's runs do not depend on which other levels are played with it.
    RunPlan plan{PlayerSetup{PlayerKind::Greedy}, 4, 42, {}, 2};
    EXPECT_EQ(playLevels({&levels[2], 1}, plan)[0], playLevels(levels, plan)[2]);
}

TEST(Players, GreedyBeatsRandomByAClearMargin) {
    std::vector<Level> levels = hardSet();
    double random = winRate(play(levels, {PlayerKind::Random}, 12));
    double greedy = winRate(play(levels, {PlayerKind::Greedy}, 12));
    EXPECT_GE(greedy, random + 0.3) << "greedy " << greedy << ", random " << random;
}

TEST(Players, MctsWinsAtLeastAsOftenWithALargerBudget) {
    std::vector<Level> levels = hardSet();
    double small = winRate(play(levels, {PlayerKind::Mcts, 4}, 4));
    double large = winRate(play(levels, {PlayerKind::Mcts, 48}, 4));
    EXPECT_GE(large, small) << "48 simulations " << large << ", 4 simulations " << small;
    EXPECT_GT(large, 0.5);
}

TEST(Players, AnUnwinnableLevelIsNeverWon) {
    Level reachable = makeLevel(1, Audience::Teen, 11);
    Level farScore = reachable;
    farScore.goals = {{GoalKind::Score, -1, 10'000'000, 0}};
    Level missingColour = makeLevel(12, Audience::Teen, 11);
    missingColour.colors = 4;
    missingColour.goals = {{GoalKind::Color, 5, 10, 0}}; // colour 5 is never dealt
    std::vector<Level> levels{reachable, farScore, missingColour};
    for (PlayerSetup player : {PlayerSetup{PlayerKind::Greedy}, PlayerSetup{PlayerKind::Mcts, 8}}) {
        std::vector<LevelStats> stats = playLevels(levels, RunPlan{player, 3, 1, {3, 2}, 2});
        EXPECT_EQ(neverWon(stats), (std::vector<size_t>{1, 2}));
        EXPECT_EQ(stats[1].stars[0], 3);
        EXPECT_EQ(stats[1].hammers, 3 * 3); // the boosters were spent trying
    }
}

} // namespace
} // namespace glintara::bot
