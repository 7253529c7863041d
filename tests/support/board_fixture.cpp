/*
 * Turns text drawings into boards and boards back into text, so tests can state positions as
 * pictures. boardFrom takes its level from plainLevel, cuts the holes into the mask, constructs
 * the Board and then overwrites its cells; colorsOf reads the colours back.
 */
#include "tests/support/board_fixture.h"

#include <string>

namespace glintara {

Level plainLevel(int colors, int64_t seed) {
    Level lv;
    lv.colors = colors;
    lv.moves = 20;
    lv.seed = seed;
    for (auto &row : lv.mask) row.fill(true);
    lv.goals = {{GoalKind::Score, -1, 1000000, 0}};
    lv.stars = {1000, 2000, 3000};
    return lv;
}

Board boardFrom(const std::vector<std::string_view> &rows, const std::vector<std::string_view> &marks, int colors,
                int64_t seed) {
    Level lv = plainLevel(colors, seed);
    // The mask has to be complete before the Board is constructed from the level.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) lv.mask[r][c] = rows.at(r).at(c) != '#';
    Board b(lv);
    int id = 1;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            Cell &x = b.g[r][c];
            const char ch = rows[r][c];
            x.sp = Special::None;
            x.ice = 0;
            x.lock = 0;
            // 'C' gives 2; a character outside 'A' to 'F' gives -1, no colour.
            x.c = ch >= 'A' && ch <= 'F' ? ch - 'A' : -1;
            x.id = ch == '#' ? 0 : id++;
            // Marks may stop early, but a row that is given needs 8 characters, or at() throws.
            if (r < static_cast<int>(marks.size())) {
                switch (marks[r].at(c)) {
                case '-': x.sp = Special::LineH; break;
                case '|': x.sp = Special::LineV; break;
                case '*': x.sp = Special::Bomb; break;
                case '@': x.sp = Special::Color; break;
                case 'L': x.lock = 1; break;
                case '1': x.ice = 1; break;
                case '2': x.ice = 2; break;
                default: break;
                }
            }
        }
    // The next free id: 65 after a full board without holes.
    b.nid = id;
    return b;
}

std::vector<std::string> colorsOf(const Board &b) {
    std::vector<std::string> out;
    for (const auto &row : b.g) {
        std::string s;
        // Holes are tested first, since their colour is -1 too and would print as '.'.
        for (const Cell &x : row) s += x.hole ? '#' : x.c < 0 ? '.' : static_cast<char>('A' + x.c);
        out.push_back(s);
    }
    return out;
}

} // namespace glintara
