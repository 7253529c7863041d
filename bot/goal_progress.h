#pragma once
#include "engine/board.h"

namespace glintara::bot {

// How far the board has come toward its level's goals: the mean over the goals of the
// fraction done, 0 to 1, and exactly 1 once the level is won. Per kind:
//   score: the score over the goal's need (capped at 1);
//   color: the pieces of the goal's colour collected over the need;
//   ice:   the ice layers broken over the layers the level started with, so the first
//          hit on double ice already counts, though the goal only counts a cleared position;
//   lock:  the locks opened over the need.
double goalProgress(const Board &board);

} // namespace glintara::bot
