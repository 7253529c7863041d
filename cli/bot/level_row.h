#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "bot/level_stats.h"
#include "game/config/game_config.h"

namespace glintara::botcli {

// What the difficulty string says about level n: its character (empty past the end),
// the move adjustment, and whether the level is re-rolled.
struct BalanceMark {
    std::string ch;
    int adjust = 0;
    bool reroll = false;
};
BalanceMark balanceMark(const GameConfig &config, int n);

// One row of a report: the level as generated and what its runs did.
nlohmann::json levelRow(const Level &level, const bot::LevelStats &stats);

} // namespace glintara::botcli
