#pragma once
#include <vector>

#include "engine/board.h"
#include "engine/rng.h"

namespace glintara::bot {

// A swap of two neighbouring cells, as a player makes it.
struct Move {
    Pos a, b;
    friend bool operator==(Move, Move) = default;
};

// Every legal swap on the board, upper-left cell in reading order, the right-hand
// neighbour before the one below. canSwap's trials leave the board as it was.
std::vector<Move> legalMoves(Board &board);

// One legal swap drawn uniformly from `rng`, or nothing when none is legal.
bool randomMove(Board &board, Rng &rng, Move &out);

} // namespace glintara::bot
