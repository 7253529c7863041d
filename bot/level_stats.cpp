#include "bot/level_stats.h"

namespace glintara::bot {

void addRun(LevelStats &stats, const GameResult &run) {
    stats.runs += 1;
    stats.stars[static_cast<size_t>(run.stars)] += 1;
    if (run.won) {
        stats.wins += 1;
        stats.movesLeft += run.movesLeft;
    }
    stats.score += run.score;
    stats.turns += run.turns;
    stats.stuck += run.stuck ? 1 : 0;
    stats.hammers += run.boosters.hammers;
    stats.shuffles += run.boosters.shuffles;
}

std::vector<size_t> neverWon(const std::vector<LevelStats> &levels) {
    std::vector<size_t> out;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i].runs > 0 && levels[i].wins == 0) out.push_back(i);
    return out;
}

} // namespace glintara::bot
