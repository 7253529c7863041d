#pragma once

namespace glintara {

// Where the board sits in the window, page pixels.
struct BoardFit {
    double side = 0; // the 8 by 8 area's side
    double bx = 0, by = 0;
    bool beside = false; // the HUD stands in columns left and right of the board
};

// Cells smaller than this are too small to play; a wide, short window then puts the HUD beside the board.
constexpr double kMinCell = 32;
// The narrowest HUD column beside the board.
constexpr double kHudColumn = 190;

// Centred between the HUD's top and bottom reserves, at most 640 wide, 18 from each side and 12
// from each bar; where that gives cells under kMinCell and columns give more, centred between
// two HUD columns with 12 above and below.
BoardFit fitBoard(double W, double H, double top, double bottom);

} // namespace glintara
