#pragma once
#include <array>
#include <vector>

#include "engine/board.h"

namespace glintara {

// Every legal pair on the board, in reading order; random play picks among them.
inline std::vector<std::array<Pos, 2>> legalPairs(Board &b) {
    std::vector<std::array<Pos, 2>> out;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            for (Pos n : {Pos{r, c + 1}, Pos{r + 1, c}})
                if (b.canSwap({r, c}, n)) out.push_back({Pos{r, c}, n});
    return out;
}

} // namespace glintara
