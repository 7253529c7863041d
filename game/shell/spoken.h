#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/board.h"

namespace glintara {

// What the game says to a screen reader: the board's cell under the cursor and the news of a turn.

// A colour's everyday name ("red", "blue"), from its "#rrggbb" text; "coloured" when unreadable.
std::string colourWord(std::string_view hex);

// "row 3, column 5: red gem, striped across, locked, under ice"; `colourWords` by colour number.
std::string cellName(const Board &board, Pos p, std::span<const std::string> colourWords);

// What the player has left after a turn: the moves and whatever goal moved.
struct TurnFacts {
    int moves = 0;
    Goals goals;
};

// "25 moves left. 6,200 points to go." Only goals whose count changed since `before` are named;
// empty when nothing changed.
std::string turnNews(const TurnFacts &before, const TurnFacts &after, std::string_view moveWord,
                     std::span<const std::string> colourWords, std::string_view group);

} // namespace glintara
