/*
 * Gathers what the shell needs of this game into one table: how to start a level, the boosters,
 * the goal texts and icons, and the how-to lines.
 */
#include "game/play/match_engine.h"

#include "base/number_text.h"
#include "game/play/level_play.h"

namespace glintara {

std::string goalText(const Goal &goal, std::string_view group) {
    std::string need = std::to_string(goal.need);
    switch (goal.kind) {
    case GoalKind::Score: return "Score " + groupDigits(goal.need, group);
    case GoalKind::Ice: return "Break " + need + " ice";
    case GoalKind::Lock: return "Open " + need + " locks";
    case GoalKind::Color: return "Collect " + need;
    }
    return "";
}

std::string goalIcon(const Goal &goal) {
    // The shell replaces the leading "./art/t" by the look's own folder, so the path has to keep
    // that start; colour 3 gives ./art/t3.webp.
    if (goal.kind == GoalKind::Color) return "<img alt=\"\" src=\"./art/t" + std::to_string(goal.color) + ".webp\">";
    std::string kind(goalKindName(goal.kind));
    return "<i class=\"m3-gi m3-gi-" + kind + "\"></i>";
}

std::unique_ptr<LevelPlay> startLevel(const Level &level, PlayHooks hooks, Offscreens &offscreens, Random &random) {
    return std::make_unique<LevelPlay>(level, std::move(hooks), offscreens, random);
}

const MatchEngine &matchEngine() {
    // Built on the first call and kept until the program ends, so the shell may hold the
    // reference. The values fill MatchEngine's fields by position and must follow their order.
    static const MatchEngine engine{
        startLevel,
        boosters(),
        goalText,
        goalIcon,
        "moves",
        {
            "Swap two side by side to make a line of 3 or more of the same kind.",
            "<b>4 in a line</b> makes a striped gem that clears a whole row or column.",
            "<b>An L or T shape</b> makes a bomb that blasts the area around it.",
            "<b>5 in a line</b> makes a rainbow orb: swap it with any gem to clear all of that colour.",
            "Swap two specials together for a huge combo. Finish the goals before you run out of moves.",
        },
    };
    return engine;
}

} // namespace glintara
