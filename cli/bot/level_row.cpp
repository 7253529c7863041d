/*
 * Turns a level's difficulty character and the totals of its runs into the fields of a report.
 */
#include "cli/bot/level_row.h"

#include <cmath>

namespace glintara::botcli {
namespace {

constexpr int kNoChange = 'f';
// '|' is 124 and 'f' is 102, so re-rolls begin at a distance of 22.
constexpr int kReroll = '|' - kNoChange;

double rounded(double x, double scale) { return std::round(x * scale) / scale; }

} // namespace

BalanceMark balanceMark(const GameConfig &config, int n) {
    BalanceMark mark;
    // Level 1 reads index 0; a level outside the string keeps the default mark.
    if (n < 1 || static_cast<size_t>(n - 1) >= config.balance.size()) return mark;
    char ch = config.balance[static_cast<size_t>(n - 1)];
    mark.ch = std::string(1, ch);
    // 'd' gives -2 and 'h' gives 2; the cast keeps bytes above 127 positive where char is signed.
    int adjust = static_cast<unsigned char>(ch) - kNoChange;
    mark.reroll = adjust >= kReroll;
    // A re-roll reports a fixed 8, whatever its character's distance.
    mark.adjust = mark.reroll ? 8 : adjust;
    return mark;
}

nlohmann::json levelRow(const Level &level, const bot::LevelStats &stats) {
    nlohmann::json goals = nlohmann::json::array();
    for (const Goal &g : level.goals) {
        nlohmann::json j{{"kind", goalKindName(g.kind)}, {"need", g.need}};
        if (g.kind == GoalKind::Color) j["color"] = g.color;
        goals.push_back(j);
    }
    return {
        {"level", level.n},
        {"moves", level.moves},
        {"colors", level.colors},
        {"goals", goals},
        {"runs", stats.runs},
        {"wins", stats.wins},
        {"winRate", rounded(stats.winRate(), 1e4)},
        {"stars", stats.stars},
        {"meanMovesLeft", rounded(stats.meanMovesLeft(), 1e3)},
        {"meanScore", rounded(stats.meanScore(), 1e1)},
        {"meanTurns", rounded(stats.meanTurns(), 1e3)},
        {"stuck", stats.stuck},
        {"hammers", stats.hammers},
        {"shuffles", stats.shuffles},
    };
}

} // namespace glintara::botcli
