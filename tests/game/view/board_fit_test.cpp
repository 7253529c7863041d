// Where the board goes: the layout with the HUD above and below, and beside it in short, wide windows.
#include "game/view/board_fit.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

TEST(BoardFit, HudBesideOnlyWhereCellsWouldBeTooSmall) {
    struct Case {
        double W, H;
        bool beside;
        double side, bx, by;
    } cases[] = {
        {1000, 900, false, 640, 180, 155}, // the described layout, untouched
        {390, 844, false, 354, 18, 270},   // phone upright
        {360, 520, false, 278, 41, 146},   // the smallest window: cells of 34.75
        {844, 390, true, 366, 239, 12},    // phone on its side: cells of 45.75
        {1100, 400, true, 376, 362, 12},   // a short desktop window
        {420, 380, false, 138, 141, 146},  // too narrow for columns: nothing better to give
    };
    for (const Case &c : cases) {
        BoardFit f = fitBoard(c.W, c.H, 134, 84);
        EXPECT_EQ(f.beside, c.beside) << c.W << "x" << c.H;
        EXPECT_DOUBLE_EQ(f.side, c.side) << c.W << "x" << c.H;
        EXPECT_DOUBLE_EQ(f.bx, c.bx) << c.W << "x" << c.H;
        EXPECT_DOUBLE_EQ(f.by, c.by) << c.W << "x" << c.H;
    }
}

} // namespace
} // namespace glintara
