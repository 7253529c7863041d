#pragma once
#include <string>

namespace glintara {

// The board's colours that the shell and the meta layer may change at any moment.
struct BoardColours {
    std::string board = "#1b2348"; // board fill
    std::string glow = "#ffffff";  // beam colour; white means none in particular
};

} // namespace glintara
