#include "engine/board.h"

namespace glintara {

Board::Board(const Level &level) : lv(level), rng(level.seed), moves(level.moves), goals(level.goals) {
    for (Goal &gl : goals) gl.have = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            Cell &cell = g[r][c];
            cell = Cell{};
            cell.hole = !level.mask[r][c];
            // Ice and locks belong to board positions only.
            cell.ice = cell.hole ? 0 : level.ice[r][c];
            cell.lock = !cell.hole && level.lock[r][c] ? 1 : 0;
        }
    fill();
    if (!hasMove()) shuffle();
}

// Left and upper neighbours are filled first, so refusing a colour that would
// complete a line with them leaves no line anywhere.
void Board::fill() {
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            if (g[r][c].hole) continue;
            int k;
            do {
                k = rng.nextInt(lv.colors);
            } while ((c >= 2 && cl(r, c - 1) == k && cl(r, c - 2) == k) ||
                     (r >= 2 && cl(r - 1, c) == k && cl(r - 2, c) == k));
            g[r][c].c = k;
            g[r][c].id = nid++;
        }
}

bool Board::won() const {
    for (const Goal &gl : goals)
        if (gl.have < gl.need) return false;
    return true;
}

int Board::stars() const {
    if (!won()) return 0;
    if (score >= lv.stars[2]) return 3;
    if (score >= lv.stars[1]) return 2;
    return 1;
}

} // namespace glintara
