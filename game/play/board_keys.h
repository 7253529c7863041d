#pragma once
#include <optional>
#include <string_view>

#include "engine/board.h"

namespace glintara {

// What a key does on the focused board.
enum class BoardKey { Left, Right, Up, Down, Pick, Hint, Back };

// The board's key for a page key name ("ArrowLeft", "Enter", " ", "h", "Escape"); none for others.
std::optional<BoardKey> boardKey(std::string_view name);

// The cell next to `p` in an arrow's direction, on the board or not (a swap toward it is refused).
Pos neighbour(Pos p, BoardKey arrow);

// Where the cursor goes from `p`: the nearest board cell in the arrow's direction, over holes;
// `p` itself at the edge. Any other key leaves it where it is.
Pos cursorStep(const Board &board, Pos p, BoardKey arrow);

} // namespace glintara
