#pragma once
#include "game/config/game_config.h"
#include "base/ports/storage.h"

namespace glintara {

// The active configuration: the look stored under "{game}.variant", else the
// first look. A configuration without looks is used as it is.
GameConfig pickLook(const GameConfig &config, Storage &storage);

// The storage key that holds the chosen look's id.
std::string lookKey(const GameConfig &config);

} // namespace glintara
