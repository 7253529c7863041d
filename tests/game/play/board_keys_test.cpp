// The board's keys and the cursor's steps over a shaped board.
#include "game/play/board_keys.h"

#include <gtest/gtest.h>

#include "tests/support/open_level.h"

namespace glintara {
namespace {

// Names are compared whole, and an unknown or empty one gives no key. The hint letter works with
// or without shift, and the space bar counts under the name " " but not as "Spacebar".
TEST(BoardKeys, PageKeyNames) {
    struct Case {
        std::string_view name;
        std::optional<BoardKey> key;
    } cases[] = {{"ArrowLeft", BoardKey::Left}, {"ArrowRight", BoardKey::Right}, {"ArrowUp", BoardKey::Up},
                 {"ArrowDown", BoardKey::Down}, {"Enter", BoardKey::Pick},       {" ", BoardKey::Pick},
                 {"h", BoardKey::Hint},         {"H", BoardKey::Hint},           {"Escape", BoardKey::Back},
                 {"Tab", std::nullopt},         {"Spacebar", std::nullopt},      {"", std::nullopt}};
    for (const Case &c : cases) EXPECT_EQ(boardKey(c.name), c.key) << "'" << c.name << "'";
}

// Row 3 has holes at columns 2 and 3, and column 0 is a hole from row 5 down.
TEST(BoardKeys, CursorJumpsHolesAndStopsAtTheEdge) {
    Level lv = openLevel();
    // The holes are cut before the board is built from the level.
    lv.mask[3][2] = lv.mask[3][3] = false;
    for (int r = 5; r < 8; ++r) lv.mask[r][0] = false;
    Board board(lv);
    struct Case {
        Pos from;
        BoardKey key;
        Pos to;
    } cases[] = {
        {{3, 1}, BoardKey::Right, {3, 4}}, {{3, 4}, BoardKey::Left, {3, 1}}, {{3, 0}, BoardKey::Left, {3, 0}},
        {{4, 0}, BoardKey::Down, {4, 0}},  {{0, 5}, BoardKey::Up, {0, 5}},   {{7, 7}, BoardKey::Down, {7, 7}},
        {{2, 2}, BoardKey::Down, {4, 2}},  {{5, 5}, BoardKey::Pick, {5, 5}}, {{5, 5}, BoardKey::Hint, {5, 5}},
    };
    // A step goes on in its direction to the next cell that is no hole: right from column 1 passes
    // 2 and 3 and lands on 4. If there is none, as below row 4 in column 0, the cursor stays and
    // doesn't slip sideways. Pick and Hint have no direction and leave it in place.
    for (const Case &c : cases) {
        Pos got = cursorStep(board, c.from, c.key);
        EXPECT_EQ(got, c.to) << c.from.r << "," << c.from.c << " key " << int(c.key) << " gave " << got.r << ","
                             << got.c;
    }
}

} // namespace
} // namespace glintara
