#pragma once
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/board.h"

namespace glintara {

// The engine's records as JSON, in the one form that glintara-engine prints and
// the page's inspection object shows. Objects come out with their keys sorted,
// so the text never depends on the order fields are written in here.

// A goal's "color" is there only for a colour goal.
nlohmann::json goalToJson(const Goal &goal);
nlohmann::json goalsToJson(std::span<const Goal> goals);
nlohmann::json levelToJson(const Level &lv);
// The board's 8 rows of 8 cells: c, sp, ice, lock, hole and id of each.
nlohmann::json cellsToJson(const Board &b);
// The cells as "grid", with moves, score, goals, won, stars and nid.
nlohmann::json boardToJson(const Board &b);
// One phase without its reshuffle mark, which the command line never printed.
nlohmann::json phaseToJson(const Phase &ph);

// Reads a Level in the form levelToJson writes. On failure returns false and
// says what is wrong in `error`. Never throws: every value's type is checked first.
bool levelFromJson(const nlohmann::json &j, Level &out, std::string &error);

} // namespace glintara
