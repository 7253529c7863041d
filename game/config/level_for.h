#pragma once
#include <cstdint>
#include <string_view>

#include "base/date.h"
#include "game/config/game_config.h"
#include "engine/level.h"

namespace glintara {

// Level n of the active look, its move budget adjusted by the difficulty string.
Level levelFor(const GameConfig &config, int n);

// The hash of a day key followed by the game id, unsigned 32-bit.
uint32_t dailyHash(std::string_view key, std::string_view game);

// The daily level of `key`'s day: the same for every look of one audience.
Level dailyLevel(const GameConfig &config, std::string_view key = todayKey());

} // namespace glintara
