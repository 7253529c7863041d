#include "bot/play_level.h"

#include "bot/turn.h"

namespace glintara::bot {

GameResult playLevel(const Level &level, const PlayerSetup &player, uint64_t seed, BoosterStock stock) {
    Board board(level);
    Rng rng(static_cast<int64_t>(seed ^ (seed >> 32)));
    GameResult res;
    while (!board.won() && board.moves > 0) {
        if (stock.hammers > 0 || stock.shuffles > 0) useBoosters(board, stock, res.boosters);
        if (board.won()) break;
        std::optional<Move> m = chooseMove(player, board, rng);
        // A refused swap would spend no move and loop for ever; count it as stuck.
        if (!m || !playSwap(board, *m)) {
            res.stuck = true;
            break;
        }
        res.turns += 1;
    }
    res.won = board.won();
    if (res.won) {
        res.movesLeft = board.moves;
        board.bonus();
    }
    res.score = board.score;
    res.stars = board.stars();
    return res;
}

} // namespace glintara::bot
