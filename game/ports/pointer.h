#pragma once

namespace glintara {

// A press that ends no farther than this from where it began, in page pixels,
// is a tap; anything longer is a drag or a fling. The map and the board agree.
constexpr double kTapSlop = 8;

} // namespace glintara
