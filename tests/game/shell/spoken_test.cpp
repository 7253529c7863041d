// What a screen reader hears: colour names, the cursor's cell and the news of a turn.
#include "game/shell/spoken.h"

#include <gtest/gtest.h>

#include "tests/support/open_level.h"

namespace glintara {
namespace {

// The lookup ignores letter case, as "#FF4D5E" still gives red. A string without the #, with five
// digits or with letters beyond f yields "coloured", so bad input still gets a word that can be
// spoken.
TEST(Spoken, ColourWordsOfTheLooksColours) {
    struct Case {
        std::string_view hex, word;
    } cases[] = {{"#ff4d5e", "red"},   {"#3aa0ff", "blue"},    {"#38d16b", "green"},   {"#ffd23a", "yellow"},
                 {"#ff6fd0", "pink"},  {"#ff9a2e", "orange"},  {"#d65cff", "purple"},  {"#9aa4b8", "grey"},
                 {"#ffffff", "white"}, {"#333333", "black"},   {"#8b4a12", "brown"},   {"#2ad0c8", "teal"},
                 {"#FF4D5E", "red"},   {"ff4d5e", "coloured"}, {"#ff4d5", "coloured"}, {"#gg0000", "coloured"}};
    for (const Case &c : cases) EXPECT_EQ(colourWord(c.hex), c.word) << c.hex;
}

TEST(Spoken, CellNamesSayPieceKindLockAndIce) {
    Level lv = openLevel();
    // The mask has to change before the Board is built from the level; cell {0, 7} then reads as
    // "no cell" at the end.
    lv.mask[0][7] = false;
    Board board(lv);
    std::vector<std::string> words{"red", "blue", "green", "yellow", "pink"};
    auto put = [&](Pos p, int c, Special sp, int ice, int lock) {
        Cell &cell = board.g[p.r][p.c];
        cell.c = static_cast<int8_t>(c);
        cell.sp = sp;
        cell.ice = static_cast<uint8_t>(ice);
        cell.lock = static_cast<uint8_t>(lock);
    };
    put({0, 0}, 1, Special::None, 0, 0);
    put({2, 3}, 0, Special::LineV, 1, 1);
    put({4, 4}, 3, Special::Color, 0, 0);
    put({5, 6}, -1, Special::None, 2, 0);
    // Colour 9 has no entry in the five words, so the name must fall back to "coloured" and not
    // index past the end. A colour of -1, as above, means the cell holds no gem.
    put({6, 6}, 9, Special::Bomb, 0, 0);
    EXPECT_EQ(cellName(board, {0, 0}, words), "row 1, column 1: blue gem");
    // Positions are spoken counting from one, so {2, 3} becomes row 3, column 4.
    EXPECT_EQ(cellName(board, {2, 3}, words), "row 3, column 4: red gem, striped down, locked, under ice");
    EXPECT_EQ(cellName(board, {4, 4}, words), "row 5, column 5: rainbow orb");
    EXPECT_EQ(cellName(board, {5, 6}, words), "row 6, column 7: empty, under ice");
    EXPECT_EQ(cellName(board, {6, 6}, words), "row 7, column 7: coloured gem, bomb");
    EXPECT_EQ(cellName(board, {0, 7}, words), "row 1, column 8: no cell");
}

TEST(Spoken, TurnNewsNamesTheMovesAndOnlyTheGoalsThatMoved) {
    std::vector<std::string> words{"red", "blue"};
    Goals start{Goal{GoalKind::Score, -1, 7800, 0}, Goal{GoalKind::Color, 1, 20, 5}};
    auto with = [&](int score, int blue) {
        Goals g = start;
        g[0].have = score;
        g[1].have = blue;
        return g;
    };
    // Each goal is spoken as what is left, and stays out of the news unless its count changed:
    // blue going from 5 to 9 of 20 gives 11 to collect. A score of 7900 against 7800 counts as
    // reached. Equal facts give an empty string, so nothing is announced.
    struct Case {
        TurnFacts before, after;
        std::string news;
    } cases[] = {
        {{26, start}, {25, with(1200, 5)}, "25 moves left. 6,600 points to go."},
        {{25, with(1200, 5)}, {24, with(1800, 9)}, "24 moves left. 6,000 points to go. 11 blue to collect."},
        {{2, with(7000, 9)}, {1, with(7900, 20)}, "1 move left. Score reached! All blue collected!"},
        {{24, with(1800, 9)}, {24, with(1800, 9)}, ""},
        {{24, with(1800, 9)}, {24, with(2400, 9)}, "24 moves left. 5,400 points to go."}, // a hammer blow
    };
    for (const Case &c : cases) EXPECT_EQ(turnNews(c.before, c.after, "moves", words, ","), c.news);

    Goals ice{Goal{GoalKind::Ice, -1, 18, 17}, Goal{GoalKind::Lock, -1, 3, 1}};
    Goals done = ice;
    done[0].have = 18;
    done[1].have = 2;
    EXPECT_EQ(turnNews({10, ice}, {9, done}, "moves", words, "."), "9 moves left. All ice broken! 1 lock left.");
}

} // namespace
} // namespace glintara
