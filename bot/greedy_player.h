#pragma once
#include <optional>

#include "bot/move.h"

namespace glintara::bot {

// The swap whose resolved turn gets furthest toward the goals (goalProgress), ties
// by the points it scores, remaining ties drawn from `rng` so that repeated runs of
// one level differ. Nothing when no swap is legal. The board is left as it was.
std::optional<Move> greedyMove(Board &board, Rng &rng);

} // namespace glintara::bot
