#pragma once
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/level.h"
#include "game/config/boosters.h"

namespace glintara {

class LevelPlay;
class Offscreens;
class Random;
struct PlayHooks;

// "Score 12,600", "Break 9 ice", ...; `group` separates thousands.
std::string goalText(const Goal &goal, std::string_view group = ",");
// Markup of the goal's icon: the colour's tile picture or a styled empty element.
std::string goalIcon(const Goal &goal);

// A new level in play, with the shell's hooks and the ports the board view draws with.
std::unique_ptr<LevelPlay> startLevel(const Level &level, PlayHooks hooks, Offscreens &offscreens, Random &random);

// What the app shell needs to know about this game's engine.
struct MatchEngine {
    std::unique_ptr<LevelPlay> (*start)(const Level &level, PlayHooks hooks, Offscreens &offscreens, Random &random);
    std::span<const Booster> boosters;
    std::string (*goalText)(const Goal &goal, std::string_view group);
    std::string (*goalIcon)(const Goal &goal);
    std::string_view moveWord;
    std::array<std::string_view, 5> how; // text between <b> and </b> is bold
};

const MatchEngine &matchEngine();

} // namespace glintara
