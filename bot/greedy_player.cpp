#include "bot/greedy_player.h"

#include "bot/goal_progress.h"
#include "bot/turn.h"

namespace glintara::bot {

std::optional<Move> greedyMove(Board &board, Rng &rng) {
    std::optional<Move> best;
    double bestProgress = -1;
    int bestScore = -1;
    int ties = 0;
    for (Move m : legalMoves(board)) {
        Board after = board;
        playSwap(after, m);
        double progress = goalProgress(after);
        bool better = progress > bestProgress || (progress == bestProgress && after.score > bestScore);
        bool tie = progress == bestProgress && after.score == bestScore;
        if (better) {
            best = m;
            bestProgress = progress;
            bestScore = after.score;
            ties = 1;
        } else if (tie && rng.nextInt(++ties) == 0) { // reservoir: each tied swap equally likely
            best = m;
        }
    }
    return best;
}

} // namespace glintara::bot
