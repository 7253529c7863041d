#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/level.h"

namespace glintara {

struct World {
    std::string_view name;
    std::array<std::string_view, 2> sky; // top, bottom
    std::string_view ground;
    std::vector<std::string_view> props; // pictures under ./art/map/
};

// A look the player chooses: its own pictures, colours, levels and save.
struct Look {
    std::string_view id;
    std::string_view name;
    Audience audience = Audience::Teen;
    int64_t seed = 0;
    std::string_view noun;
    std::vector<std::string_view> colors; // one per tile picture, index 0 first
    std::array<std::string_view, 2> bg;   // background gradient, top and bottom
    std::string_view board;
    std::string_view accent;
    std::optional<std::string_view> balance; // difficulty string, when the look has its own
};

// The game's configuration; the active one has the chosen look laid over it.
struct GameConfig {
    Audience audience = Audience::Teen;
    int64_t seed = 0;
    std::string_view noun;
    std::vector<std::string_view> colors;
    std::array<std::string_view, 2> bg;
    std::string_view board;
    std::string_view accent;
    std::string_view game;
    std::string_view title;
    std::string_view subtitle;
    std::string_view tag;
    std::vector<World> worlds;
    std::string_view balance; // character n - 1 adjusts level n's moves
    std::vector<Look> looks;
    std::string_view lookId; // id of the active look; empty before one is picked
};

// The configuration as shipped, without a look chosen.
const GameConfig &gameConfig();

// `config` with the look `id` laid over it, or nothing when no look has that id.
std::optional<GameConfig> withLook(const GameConfig &config, std::string_view id);

// Index into `worlds` of the map world that shows level n.
int worldIndex(const GameConfig &config, int n);

// Where the active look's tile pictures live.
std::string artFolder(const GameConfig &config);

// The label the look chooser shows for an audience.
std::string_view audienceLabel(Audience audience);

} // namespace glintara
