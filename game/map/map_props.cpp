/*
 * Walks the worlds' props and starts one load per distinct name, so worlds naming the same picture
 * share it.
 */
#include "game/map/level_map.h"

namespace glintara {

MapProps loadMapProps(Images &images, const GameConfig &config) {
    MapProps props;
    for (const World &world : config.worlds)
        for (std::string_view name : world.props)
            if (!props.contains(name)) props.emplace(name, images.load("./art/map/" + std::string(name) + ".webp"));
    return props;
}

} // namespace glintara
