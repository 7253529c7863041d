#pragma once
#include "bot/move.h"

namespace glintara::bot {

// One swap as level play makes it: resolved in full, then, like the game after the
// playback, a reshuffle when the level goes on without a legal move. False when the
// board refused the swap (nothing changed).
bool playSwap(Board &board, Move move);

// The same after a hammer blow, which spends no move.
void playSmash(Board &board, Pos cell);

// Whether the attempt is over: won, out of moves, or left without a legal swap.
bool finished(Board &board);

} // namespace glintara::bot
