#include "bot/boosters.h"

#include "bot/goal_progress.h"
#include "bot/move.h"
#include "bot/turn.h"

namespace glintara::bot {
namespace {

// Whether some legal swap gets closer to the goals than the board is now.
bool anySwapHelps(Board &board) {
    double now = goalProgress(board);
    for (Move m : legalMoves(board)) {
        Board after = board;
        playSwap(after, m);
        if (goalProgress(after) > now) return true;
    }
    return false;
}

bool smashBest(Board &board) {
    double bestProgress = -1;
    int bestScore = -1;
    Pos best{-1, -1};
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            if (!board.in(r, c) || board.g[r][c].empty()) continue;
            Board after = board;
            playSmash(after, {r, c});
            double progress = goalProgress(after);
            if (progress > bestProgress || (progress == bestProgress && after.score > bestScore)) {
                best = {r, c};
                bestProgress = progress;
                bestScore = after.score;
            }
        }
    if (best.r < 0) return false;
    playSmash(board, best);
    return true;
}

} // namespace

void useBoosters(Board &board, BoosterStock &stock, BoosterUse &used) {
    if (board.won() || board.moves <= 0) return;
    if (stock.shuffles > 0 && !anySwapHelps(board)) {
        board.shuffle();
        stock.shuffles -= 1;
        used.shuffles += 1;
    }
    while (board.moves == 1 && stock.hammers > 0 && !board.won()) {
        if (!smashBest(board)) break;
        stock.hammers -= 1;
        used.hammers += 1;
    }
}

} // namespace glintara::bot
