#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/board.h"
#include "game/save/save_record.h"

namespace glintara {

// The one-line lessons a new player gets where a thing first happens, each once.
enum class Coach { Swap, Ice, Lock, Special };

// Its name in the save record's "coached" list.
std::string_view coachName(Coach coach);
std::string_view coachLine(Coach coach);

// The lessons a level start owes the player, in the order they show: the first swap on level 1,
// then ice and locks on the first level that has them.
std::vector<Coach> coachesAtStart(const Level &level, bool daily, const SaveRecord &save);

// The cell a lesson points at: the first ice or lock cell of the board; none for the others.
std::optional<Pos> coachCell(const Board &board, Coach coach);

} // namespace glintara
