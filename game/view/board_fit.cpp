/*
 * Picks the board's size and place: under the HUD bars by default, between HUD columns when that
 * makes cells too small and columns give a larger board.
 */
#include "game/view/board_fit.h"

#include <algorithm>

namespace glintara {

BoardFit fitBoard(double W, double H, double top, double bottom) {
    double side = std::max(0.0, std::min({W - 36, H - top - bottom - 24, 640.0}));
    BoardFit described{side, (W - side) / 2, top + (H - top - bottom - side) / 2, false};
    if (side / 8 >= kMinCell) return described;
    // For an 800 by 360 window with bars of 90 the first try gives 156, cells of 19.5; beside the
    // HUD it gives 336, cells of 42.
    double beside = std::max(0.0, std::min({H - 24, W - 2 * kHudColumn, 640.0}));
    if (beside <= side) return described;
    return {beside, (W - beside) / 2, (H - beside) / 2, true};
}

} // namespace glintara
