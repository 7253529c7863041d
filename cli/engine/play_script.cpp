#include "cli/engine/play_script.h"

#include <nlohmann/json.hpp>

#include "cli/quote_input.h"
#include "game/config/engine_json.h"

namespace glintara {
namespace {

using nlohmann::json;

bool readCell(const json &j, Pos &out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer()) return false;
    int64_t r = j[0].get<int64_t>(), c = j[1].get<int64_t>();
    if (r < 0 || r >= kSide || c < 0 || c >= kSide) return false;
    out = {static_cast<int>(r), static_cast<int>(c)};
    return true;
}

// Applies one action; false (with `error` set) when the action is malformed.
bool apply(Board &board, const json &action, Phases &phases, std::string &error) {
    if (!action.is_array() || action.empty() || !action[0].is_string()) {
        error = "an action must be a list starting with its name";
        return false;
    }
    const std::string name = action[0].get<std::string>();
    Pos a, b;
    if (name == "swap") {
        if (action.size() != 3 || !readCell(action[1], a) || !readCell(action[2], b)) {
            error = "swap takes two cells [r,c] inside the 8 by 8 grid";
            return false;
        }
        phases = board.swap(a, b);
    } else if (name == "smash") {
        if (action.size() != 2 || !readCell(action[1], a)) {
            error = "smash takes one cell [r,c] inside the 8 by 8 grid";
            return false;
        }
        phases = board.smash(a.r, a.c);
    } else if (name == "bonus" && action.size() == 1) {
        phases = board.bonus();
    } else if (name == "shuffle" && action.size() == 1) {
        board.shuffle();
        phases.clear();
    } else {
        error = "unknown action " + quoteInput(name) + " (swap, smash, bonus or shuffle)";
        return false;
    }
    return true;
}

// A replay is bounded so a runaway script cannot hold the machine.
constexpr size_t kMaxActions = 100'000;

// Plays every action; false (with `error` set) at the first malformed one.
// With `out`, each step's phases are written as they happen.
bool playAll(const json &actions, Board &board, std::ostream *out, std::string &error) {
    bool first = true;
    for (const json &action : actions) {
        Phases phases;
        if (!apply(board, action, phases, error)) return false;
        if (!out) continue;
        json list = json::array();
        for (const Phase &ph : phases) list.push_back(phaseToJson(ph));
        *out << (first ? "" : ",") << json{{"phases", list}}.dump();
        first = false;
    }
    return true;
}

} // namespace

std::optional<std::string> playScript(std::string_view text, std::ostream &out) {
    json script = json::parse(text, nullptr, false);
    if (script.is_discarded()) return "the script is not valid JSON";
    if (!script.is_object() || !script.contains("level") || !script.contains("actions"))
        return "the script must be an object with \"level\" and \"actions\"";
    const json &actions = script["actions"];
    if (!actions.is_array()) return "\"actions\" must be a list";
    if (actions.size() > kMaxActions)
        return "the script has " + std::to_string(actions.size()) + " actions; at most 100000 are played";

    Level level;
    std::string error;
    if (!levelFromJson(script["level"], level, error)) return error;

    // The document opens with the final board, so the script is played twice: once to
    // check every action and reach the end, once to stream the steps.
    Board last(level);
    if (!playAll(actions, last, nullptr, error)) return error;
    out << "{\"final\":" << boardToJson(last).dump() << ",\"steps\":[";
    Board board(level);
    playAll(actions, board, &out, error);
    out << "]}\n";
    return std::nullopt;
}

} // namespace glintara
