#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "bot/play_level.h"

namespace glintara::bot {

// The runs of one level, summed. Integer sums only, so the order in which runs are
// added cannot change a figure.
struct LevelStats {
    int runs = 0;
    int wins = 0;
    std::array<int, 4> stars{}; // runs ending with 0 (lost), 1, 2 and 3 stars
    int64_t movesLeft = 0;      // summed over won runs
    int64_t score = 0;
    int64_t turns = 0;
    int stuck = 0;
    int64_t hammers = 0;
    int64_t shuffles = 0;

    double winRate() const { return runs ? static_cast<double>(wins) / runs : 0; }
    // Over won runs; 0 when none was won.
    double meanMovesLeft() const { return wins ? static_cast<double>(movesLeft) / wins : 0; }
    double meanScore() const { return runs ? static_cast<double>(score) / runs : 0; }
    double meanTurns() const { return runs ? static_cast<double>(turns) / runs : 0; }
    friend bool operator==(const LevelStats &, const LevelStats &) = default;
};

void addRun(LevelStats &stats, const GameResult &run);

// Indices of the levels that no run won.
std::vector<size_t> neverWon(const std::vector<LevelStats> &levels);

} // namespace glintara::bot
