/*
 * Maps key names to board actions and steps the keyboard cursor over a board that may have gaps.
 */
#include "game/play/board_keys.h"

namespace glintara {

std::optional<BoardKey> boardKey(std::string_view name) {
    if (name == "ArrowLeft") return BoardKey::Left;
    if (name == "ArrowRight") return BoardKey::Right;
    if (name == "ArrowUp") return BoardKey::Up;
    if (name == "ArrowDown") return BoardKey::Down;
    if (name == "Enter" || name == " ") return BoardKey::Pick;
    if (name == "h" || name == "H") return BoardKey::Hint;
    if (name == "Escape") return BoardKey::Back;
    return std::nullopt;
}

Pos neighbour(Pos p, BoardKey arrow) {
    switch (arrow) {
    case BoardKey::Left: return {p.r, p.c - 1};
    case BoardKey::Right: return {p.r, p.c + 1};
    case BoardKey::Up: return {p.r - 1, p.c};
    case BoardKey::Down: return {p.r + 1, p.c};
    default: return p;
    }
}

Pos cursorStep(const Board &board, Pos p, BoardKey arrow) {
    // neighbour returns p itself for a key that is no arrow; the loop below would then never
    // advance from a cell outside the board.
    if (neighbour(p, arrow) == p) return p;
    // Cells outside the board are skipped: with column 1 missing, Right from column 0 lands on
    // column 2.
    for (Pos next = neighbour(p, arrow); next.r >= 0 && next.r < kSide && next.c >= 0 && next.c < kSide;
         next = neighbour(next, arrow))
        if (board.in(next)) return next;
    return p;
}

} // namespace glintara
