/*
 * Serves the boosters from a static table, so the span stays valid.
 */
#include "game/config/boosters.h"

namespace glintara {

std::span<const Booster> boosters() {
    static constexpr Booster table[] = {
        {"hammer", "🔨", 3, 5},
        {"shuffle", "🔀", 2, 10},
    };
    return table;
}

} // namespace glintara
