#pragma once
#include "engine/board.h"

namespace glintara::bot {

// Boosters in hand for one attempt (the tool gives a new save's stock).
struct BoosterStock {
    int hammers = 0;
    int shuffles = 0;
};

struct BoosterUse {
    int hammers = 0;
    int shuffles = 0;
};

// A plain rule, the same for every player, played before each swap:
// - shuffle when no legal swap would get any closer to the goals, or none is legal;
// - before the last move, each hammer on the cell whose blow gets furthest toward the
//   goals (ties by points, then the first cell in reading order), until the level is won.
// Draws nothing outside the board's own generator.
void useBoosters(Board &board, BoosterStock &stock, BoosterUse &used);

} // namespace glintara::bot
