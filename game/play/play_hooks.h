#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports/image.h"
#include "game/view/board_colours.h"

namespace glintara {

// What the shell hands to a new LevelPlay, kept for the life of the level.
struct PlayHooks {
    std::function<void()> changed;                           // at the start of every phase and end of every turn
    std::function<void(std::string_view booster)> boostUsed; // play itself spent a booster (the hammer)
    std::function<void(std::string_view name, std::optional<double> n)> sound;
    std::vector<std::string> colors; // one per gem colour of the look
    std::function<std::shared_ptr<Image>(std::string_view path)> art;
    std::array<std::string, 2> bg{"#222", "#000"}; // background gradient, top and bottom
    std::shared_ptr<const BoardColours> colours;   // live: may change at any moment
    std::shared_ptr<Image> scene;                  // backdrop picture, or none
};

} // namespace glintara
