#include "bot/goal_progress.h"

#include <algorithm>

namespace glintara::bot {
namespace {

double fraction(long done, long need) {
    if (need <= 0) return 1.0;
    return static_cast<double>(std::clamp(done, 0L, need)) / static_cast<double>(need);
}

int iceLayers(const Grid8<int> &ice, const Grid8<bool> &mask) {
    int n = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (mask[r][c]) n += ice[r][c];
    return n;
}

int iceLeft(const Board &board) {
    int n = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) n += board.g[r][c].ice;
    return n;
}

} // namespace

double goalProgress(const Board &board) {
    if (board.goals.empty()) return 1.0;
    double sum = 0;
    for (const Goal &gl : board.goals) {
        switch (gl.kind) {
        case GoalKind::Score: sum += fraction(board.score, gl.need); break;
        case GoalKind::Ice: {
            if (gl.have >= gl.need) {
                sum += 1.0;
                break;
            }
            int start = iceLayers(board.lv.ice, board.lv.mask);
            sum += fraction(start - iceLeft(board), start);
            break;
        }
        case GoalKind::Color:
        case GoalKind::Lock: sum += fraction(gl.have, gl.need); break;
        }
    }
    return sum / static_cast<double>(board.goals.size());
}

} // namespace glintara::bot
