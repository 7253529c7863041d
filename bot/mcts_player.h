#pragma once
#include <optional>

#include "bot/move.h"

namespace glintara::bot {

enum class Rollout { Random, Greedy };

// Monte Carlo tree search over legal swaps. A node holds a copy of the board after its
// swap (turns are deterministic on the board's own generator, so one swap leads to one
// state). Each of `sims` simulations walks the tree by UCB1, adds one untried swap,
// plays the level out from there with `rollout` moves and backs the outcome up:
// 1 for a win, less the more moves it took (down to 0.75), else half the goal progress.
// The swap visited most is chosen. Every random choice is drawn from `rng`.
std::optional<Move> mctsMove(Board &board, int sims, Rollout rollout, Rng &rng);

// The value of a finished (or abandoned) attempt, as the search scores it.
double outcomeValue(const Board &board);

} // namespace glintara::bot
