#pragma once

namespace glintara {

// What the page reports of a pointer: a press, a move while pressed, a release
// (a cancelled press counts as a release).
enum class Pointer { Down, Move, Up };

// A press that ends no farther than this from where it began, in page pixels,
// is a tap; anything longer is a drag or a fling. The map and the board agree.
constexpr double kTapSlop = 8;

} // namespace glintara
