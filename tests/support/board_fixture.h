#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/board.h"

namespace glintara {

// A board drawn as text, one string of 8 characters per row from the top:
// 'A'..'F' a plain piece of colour 0..5, '.' an empty cell, '#' a hole.
// `marks` (optional, same shape) puts things on cells: '-' LineH, '|' LineV,
// '*' Bomb, '@' Color, 'L' a lock, '1' or '2' layers of ice, ' ' or '.' nothing.
// Pieces get ids 1, 2, 3 ... in reading order; the generator is the level's.
Board boardFrom(const std::vector<std::string_view> &rows, const std::vector<std::string_view> &marks = {},
                int colors = 5, int64_t seed = 7);

// The board's colours as text in the same alphabet (specials not shown).
std::vector<std::string> colorsOf(const Board &b);

// A plain level over the given mask with one unreachable score goal.
Level plainLevel(int colors = 5, int64_t seed = 7);

} // namespace glintara
