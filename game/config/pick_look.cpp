/*
 * Settles which configuration the game runs with, laying the stored look over the given one.
 */
#include "game/config/pick_look.h"

namespace glintara {

std::string lookKey(const GameConfig &config) { return std::string(config.game) + ".variant"; }

GameConfig pickLook(const GameConfig &config, Storage &storage) {
    if (config.looks.empty()) return config;
    std::optional<std::string> stored = storage.read(lookKey(config));
    if (stored) {
        // A stored id that matches no look falls through to the first look.
        if (std::optional<GameConfig> chosen = withLook(config, *stored)) return *chosen;
    }
    return *withLook(config, config.looks.front().id);
}

} // namespace glintara
