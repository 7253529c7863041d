#pragma once
#include "engine/level.h"

namespace glintara {

// A full board with an unreachable score goal, filled by the board's own generator.
inline Level openLevel() {
    Level lv;
    lv.colors = 5;
    lv.moves = 20;
    for (auto &row : lv.mask) row.fill(true);
    lv.goals = {Goal{GoalKind::Score, -1, 1000000, 0}};
    lv.stars = {100, 200, 300};
    lv.seed = 7;
    return lv;
}

} // namespace glintara
