#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/board.h"

namespace glintara {

nlohmann::json levelToJson(const Level &lv);
nlohmann::json phaseToJson(const Phase &ph);
nlohmann::json boardToJson(const Board &b);

// Reads a Level in the form levelToJson writes. On failure returns false and
// says what is wrong in `error`.
bool levelFromJson(const nlohmann::json &j, Level &out, std::string &error);

} // namespace glintara
