#pragma once
#include <array>
#include <cstdint>

#include "engine/cell.h"
#include "engine/level.h"

namespace glintara {

// One bit per position, bit r * 8 + c. Line and move searches test whole boards
// with a few shifts per colour instead of walking cells.
using Bits = uint64_t;

inline constexpr Bits kNotCol0 = 0xFEFEFEFEFEFEFEFEull;
inline constexpr Bits kNotCol7 = 0x7F7F7F7F7F7F7F7Full;

// Positions whose neighbour in that direction is in m; shifts never wrap across rows.
constexpr Bits eastOf(Bits m) { return (m >> 1) & kNotCol7; }
constexpr Bits westOf(Bits m) { return (m << 1) & kNotCol0; }
constexpr Bits southOf(Bits m) { return m >> 8; }
constexpr Bits northOf(Bits m) { return m << 8; }

// The filled positions of each colour, and the cells a swap may move.
struct ColourBits {
    // Colours 0..7 take their own slot; any other colour a later one (only hand-made grids).
    std::array<Bits, 8 + 64> of;
    std::array<int, 8 + 64> colour;
    int slots = 8;
    Bits movable = 0; // in the board, unlocked and filled
    Bits special = 0; // movable and holding a special
    Bits rainbow = 0; // movable and holding a rainbow orb

    explicit ColourBits(const Grid8<Cell> &g) { load(g); }
    // Rebuilds the sets from the grid in place.
    void load(const Grid8<Cell> &g);
    // Starts of lines of three: leftmost cell of a row line, top cell of a column line.
    Bits rowLineStarts() const;
    Bits columnLineStarts() const;
    bool anyLine() const { return (rowLineStarts() | columnLineStarts()) != 0; }
    // Follows swapRaw of two filled, unlocked positions.
    void exchange(int p, int q);
};

} // namespace glintara
