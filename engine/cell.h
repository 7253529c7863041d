#pragma once
#include <cstdint>

namespace glintara {

inline constexpr int kSide = 8; // the grid is always 8 by 8; smaller boards are holes

enum class Special : uint8_t { None = 0, LineH = 1, LineV = 2, Bomb = 3, Color = 4 };

// A position on the grid: row from the top, column from the left.
struct Pos {
    int r = 0, c = 0;
    friend bool operator==(Pos, Pos) = default;
};

// `ice`, `lock` and `hole` belong to the position; `c`, `sp` and `id` belong
// to the piece and travel with it. Small fields keep a board copy cheap.
struct Cell {
    int8_t c = -1; // colour index, -1 when empty
    Special sp = Special::None;
    uint8_t ice = 0;  // 0, 1 or 2 layers
    uint8_t lock = 0; // 1 while the piece is chained in place
    bool hole = false;
    int32_t id = 0; // unique among filled cells, never reused; 0 for a hole

    bool empty() const { return c < 0; }
};
static_assert(sizeof(Cell) == 12);

} // namespace glintara
