/*
 * Reads the ids from the game configuration on every call, keeping its order.
 */
#include "cli/look_ids.h"

#include "game/config/game_config.h"

namespace glintara {

std::string lookIds() {
    std::string ids;
    for (const Look &look : gameConfig().looks) ids += (ids.empty() ? "" : ", ") + std::string(look.id);
    return ids;
}

} // namespace glintara
