#include "bot/move.h"

namespace glintara::bot {
namespace {

// The 112 neighbouring pairs of the 8 by 8 grid: 56 across, then 56 down.
constexpr int kAcross = kSide * (kSide - 1);
constexpr int kPairs = 2 * kAcross;

Move pairAt(int i) {
    if (i < kAcross) return {{i / (kSide - 1), i % (kSide - 1)}, {i / (kSide - 1), i % (kSide - 1) + 1}};
    i -= kAcross;
    return {{i / kSide, i % kSide}, {i / kSide + 1, i % kSide}};
}

// Draws before falling back to the full list: most boards have a dozen or more legal
// pairs, so a few tries usually find one without testing all 112.
constexpr int kTries = 24;

} // namespace

std::vector<Move> legalMoves(Board &board) {
    std::vector<Move> out;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            for (Pos n : {Pos{r, c + 1}, Pos{r + 1, c}})
                if (board.canSwap({r, c}, n)) out.push_back({{r, c}, n});
    return out;
}

// Rejection sampling picks each legal pair with the same chance, and so does the
// fallback, so the draw stays uniform over legal pairs.
bool randomMove(Board &board, Rng &rng, Move &out) {
    for (int t = 0; t < kTries; ++t) {
        Move m = pairAt(rng.nextInt(kPairs));
        if (board.canSwap(m.a, m.b)) {
            out = m;
            return true;
        }
    }
    std::vector<Move> all = legalMoves(board);
    if (all.empty()) return false;
    out = all[static_cast<size_t>(rng.nextInt(static_cast<int>(all.size())))];
    return true;
}

} // namespace glintara::bot
