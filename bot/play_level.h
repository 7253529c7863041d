#pragma once
#include <cstdint>

#include "bot/boosters.h"
#include "bot/player.h"
#include "engine/level.h"

namespace glintara::bot {

struct GameResult {
    bool won = false;
    int stars = 0;      // 0 when lost
    int movesLeft = 0;  // when the last goal was met, before the end-of-level bonus
    int score = 0;      // final, the bonus included on a win
    int turns = 0;      // swaps played
    bool stuck = false; // ended with moves left and no legal swap, even after reshuffles
    BoosterUse boosters;
    friend bool operator==(const GameResult &, const GameResult &) = default;
};

// One attempt at `level` to its end, as the game judges it: won when every goal is met
// (the end-of-level bonus then plays out and the stars are counted), lost when the moves
// run out. The player's choices are drawn from a generator seeded with `seed`.
GameResult playLevel(const Level &level, const PlayerSetup &player, uint64_t seed, BoosterStock stock = {});

} // namespace glintara::bot
