/*
 * Drives one LevelPlay by hand, through swaps, pointer events, keys and boosters, and reads back
 * its board, its view and what its hooks reported. SetUp gives a fresh play whose gems are still
 * dropping in, so a test that wants to act on the board first calls settle(), which runs frames
 * until nothing is busy. Sounds, used boosters and change calls pile up in the fixture over a
 * whole test, so exact lists count from its start. Tests that write board cells directly call
 * view.sync() where the sprites must follow.
 */
#include "game/play/level_play.h"

#include <gtest/gtest.h>

#include "tests/support/canvas_fake.h"
#include "tests/support/open_level.h"

namespace glintara {
namespace {

// Four colours in 2 by 2 tiles: no line anywhere and no swap that makes one.
void noMoveLeft(Board &b) {
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 8; c++) {
            // The colour comes from the parity of row and column: (3, 5) gives 1 * 2 + 1 = 3.
            // Equal colours therefore sit two cells apart, and a gem moved one step meets just one
            // of its own colour, a run of two.
            b.g[r][c].c = (r % 2) * 2 + c % 2;
            b.g[r][c].sp = Special::None;
        }
}

// The play is declared last and so destroyed first, while the lists and counters its hooks write
// to still exist.
struct PlayTest : ::testing::Test {
    FakeOffscreens offscreens;
    FakeRandom random;
    FakeImages images;
    FakeCanvas canvas;
    std::vector<std::string> sounds;
    std::vector<std::string> used;
    int changed = 0;
    std::unique_ptr<LevelPlay> lp;

    PlayHooks hooks() {
        PlayHooks h;
        h.changed = [this] { changed++; };
        h.boostUsed = [this](std::string_view id) { used.emplace_back(id); };
        // Name and number are joined into one string so that order and value can be compared
        // together: "pop" with 1 is kept as "pop 1", a sound without a number as plain "swap".
        h.sound = [this](std::string_view name, std::optional<double> n) {
            sounds.push_back(std::string(name) + (n ? " " + std::to_string(int(*n)) : ""));
        };
        h.colors = {"#ff4d5e", "#3aa0ff", "#38d16b", "#ffd23a", "#ff6fd0"};
        h.art = [this](std::string_view path) { return images.load(path); };
        h.colours = std::make_shared<BoardColours>();
        return h;
    }
    void SetUp() override {
        lp = std::make_unique<LevelPlay>(openLevel(), hooks(), offscreens, random);
        // Eight cells of 80 take 640, which leaves 180 on each side of the 1000. Between the 134
        // and the 84 there are 682, so 42 are spare and the board starts at 134 + 21 = 155. The
        // pixel distances in the tests depend on this cell size.
        lp->layout(1000, 900, 1, 134, 84); // cs 80 from (180, 155)
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; i++) lp->frame(canvas, dt);
    }
    // The cap of 2000 frames is about 33 seconds of play, so a board that stays busy fails instead
    // of hanging the run. The assertion leaves this helper, not the test that called it.
    void settle() {
        for (int i = 0; i < 2000 && lp->busy(); i++) lp->frame(canvas, 1.0 / 60);
        ASSERT_FALSE(lp->busy());
    }
    Point at(Pos p) { return lp->view.pos(p.r, p.c); }
    // Leaves the pointer pressed. The caller sends the Up itself, which lets a test look at the
    // moment between the drag and the release.
    void drag(Pos from, double dx, double dy) {
        Point p = at(from);
        lp->pointer(Pointer::Down, p.x, p.y);
        lp->pointer(Pointer::Move, p.x + dx, p.y + dy);
    }
    // Sends no Move, so dx is purely the distance between press and release.
    void tap(Pos cell, double dx = 0) {
        Point p = at(cell);
        lp->pointer(Pointer::Down, p.x, p.y);
        lp->pointer(Pointer::Up, p.x + dx, p.y);
    }
    // Takes the board's own hint, so the tests don't depend on which gems the level deals. The
    // pair holds for the present board; after a turn it has to be asked for again.
    std::array<Pos, 2> legal() {
        auto h = lp->board.hint();
        EXPECT_TRUE(h);
        return *h;
    }
    // Tries right, down, left and up, skipping places off the board, because a swap towards the
    // outside is refused for another reason. With no such neighbour it reports a failure and hands
    // back the cell itself.
    Pos illegalFrom(Pos a) {
        for (Pos b : {Pos{a.r, a.c + 1}, Pos{a.r + 1, a.c}, Pos{a.r, a.c - 1}, Pos{a.r - 1, a.c}})
            if (lp->board.in(b) && !lp->board.canSwap(a, b)) return b;
        ADD_FAILURE() << "every swap from the cell is legal";
        return a;
    }
};

TEST_F(PlayTest, CreationLoadsTheLooksPicturesAndDropsTheBoardIn) {
    EXPECT_EQ(images.paths,
              (std::vector<std::string>{"./art/t0.webp", "./art/t1.webp", "./art/t2.webp", "./art/t3.webp",
                                        "./art/t4.webp", "./art/fx0.webp", "./art/fx1.webp"}));
    EXPECT_TRUE(lp->busy());
    // Rows run from 0 to 7, so a start more than eight rows above its own cell puts even the
    // lowest gem above the top edge.
    for (const Sprite &s : lp->view.sprites) EXPECT_LT(s.y, s.r - 8);
}

TEST_F(PlayTest, InputIsIgnoredDuringTheDropIn) {
    // The pair is legal, so a refusal can come only from the board being busy.
    auto [a, b] = legal();
    lp->trySwap(a, b);
    tap({2, 2});
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(lp->turning);
    EXPECT_FALSE(lp->view.sel);
    settle();
    EXPECT_EQ(lp->moves(), 20);
}

TEST_F(PlayTest, LegalSwapSpendsAMoveAndEndsTheTurn) {
    settle();
    auto [a, b] = legal();
    lp->trySwap(a, b);
    EXPECT_TRUE(lp->turning);
    EXPECT_EQ(sounds.front(), "swap");
    lp->trySwap(a, b); // busy: dropped
    EXPECT_EQ(sounds.size(), 1u);
    settle();
    EXPECT_EQ(lp->moves(), 19);
    EXPECT_GT(lp->score(), 0);
    // The swap sound has index 0, so the first clearing of the turn comes next, carrying chain
    // number 1.
    EXPECT_EQ(sounds[1], "pop 1");
    EXPECT_GE(changed, 2); // a phase and the end of the turn
}

TEST_F(PlayTest, IllegalSwapBouncesAndSpendsNothing) {
    settle();
    Pos a{3, 3};
    Pos b = illegalFrom(a);
    // The id is remembered rather than the colour, as another gem of the same colour in this cell
    // would pass for the one that should have bounced back.
    int id = lp->board.g[a.r][a.c].id;
    lp->trySwap(a, b);
    EXPECT_EQ(sounds, std::vector<std::string>{"nope"});
    settle();
    EXPECT_FALSE(lp->turning);
    EXPECT_EQ(lp->moves(), 20);
    EXPECT_EQ(lp->view.at(a)->id, id);
    EXPECT_EQ(changed, 0);
}

TEST_F(PlayTest, SwapTowardTheOutsideOnlySaysNope) {
    settle();
    lp->trySwap({0, 0}, {-1, 0});
    EXPECT_EQ(sounds, std::vector<std::string>{"nope"});
    EXPECT_FALSE(lp->turning); // nothing to animate: finished at once
}

TEST_F(PlayTest, DragThreshold) {
    settle();
    // With cells of 80 the limit is 28 pixels: 30 along one axis passes it, 10 along the other
    // does not. The longer axis picks the line and its sign the direction, so (-30, 10) heads left
    // to (3, 2).
    double cell = lp->view.cs;
    struct Case {
        double dx, dy;
        Pos target; // where the gem at (3, 3) heads; (3, 3) when no swap starts
    } cases[] = {
        {0.35 * cell, 0, {3, 3}},        // exactly 0.35 cells: no swap
        {0.35 * cell + 0.01, 0, {3, 4}}, // beyond it: a swap
        {-30, 10, {3, 2}},
        {10, -30, {2, 3}},
        {30, 30, {4, 3}}, // equal: vertical
        {-30, 30, {4, 3}},
    };
    // The swaps need not be legal: a refused one also carries the gem towards its target before it
    // bounces. The id is read again for each case because an earlier swap may have put another gem
    // at (3, 3).
    for (const Case &c : cases) {
        int id = lp->board.g[3][3].id;
        drag({3, 3}, c.dx, c.dy);
        // One frame is enough to show the direction, and short enough that a bouncing gem is still
        // on its way out.
        frames(1);
        const Sprite *s = lp->view.byId(id);
        EXPECT_EQ(s->x > 3, c.target.c > 3) << c.dx << "," << c.dy;
        EXPECT_EQ(s->x < 3, c.target.c < 3) << c.dx << "," << c.dy;
        EXPECT_EQ(s->y > 3, c.target.r > 3) << c.dx << "," << c.dy;
        EXPECT_EQ(s->y < 3, c.target.r < 3) << c.dx << "," << c.dy;
        // Releasing far from the press keeps this from counting as a tap, which would select a gem
        // for the next case.
        lp->pointer(Pointer::Up, 0, 0);
        settle();
    }
}

TEST_F(PlayTest, OnePressGivesAtMostOneSwap) {
    settle();
    Pos a{3, 3};
    drag(a, 0, 0);
    Point p = at(a);
    lp->pointer(Pointer::Move, p.x, p.y + 40);
    // Counted after the first 40 pixels, which already pass the limit of 28. Whether that swap was
    // legal or refused doesn't matter, as both make a sound.
    size_t after = sounds.size();
    lp->pointer(Pointer::Move, p.x, p.y + 120);
    EXPECT_EQ(sounds.size(), after);
    // The swap itself ends the press, although no Up was sent.
    EXPECT_FALSE(lp->down);
}

TEST_F(PlayTest, TapsSelectAndSwap) {
    settle();
    tap({2, 2}, 8); // 8 pixels is still a tap
    EXPECT_EQ(lp->view.sel, (Pos{2, 2}));
    tap({5, 5}, 8.5); // further is not, and leaves the selection as it was
    EXPECT_EQ(lp->view.sel, (Pos{2, 2}));
    // A second tap on the selected gem keeps it selected, unlike the Pick key, which puts it back.
    tap({2, 2});
    EXPECT_EQ(lp->view.sel, (Pos{2, 2}));
    tap({4, 3}); // diagonal or distant: the selection moves
    EXPECT_EQ(lp->view.sel, (Pos{4, 3}));
    // From (4, 3) this is one step down and one right. A diagonal neighbour doesn't count as
    // adjacent, so the selection moves and no swap is tried.
    tap({5, 4});
    EXPECT_EQ(lp->view.sel, (Pos{5, 4}));
    // These are pixels, not cells: the board starts at (180, 155).
    lp->pointer(Pointer::Down, 5, 5); // outside the board clears it
    lp->pointer(Pointer::Up, 5, 5);
    EXPECT_FALSE(lp->view.sel);

    auto [a, b] = legal();
    tap(a);
    tap(b);
    EXPECT_FALSE(lp->view.sel);
    EXPECT_EQ(sounds.back(), "swap");
    settle();
    EXPECT_EQ(lp->moves(), 19);
}

TEST_F(PlayTest, HammerArmedVersusDrag) {
    settle();
    // Asking again switches the hammer off, so the third call leaves it armed for the steps below.
    EXPECT_EQ(lp->boost("hammer"), BoostResult::Armed);
    EXPECT_EQ(lp->boost("hammer"), BoostResult::Off);
    EXPECT_EQ(lp->boost("hammer"), BoostResult::Armed);
    // 60 pixels would be a swap in normal play. With the hammer armed the drag does nothing, and
    // the release off the board doesn't spend the hammer.
    drag({3, 3}, 60, 0);
    EXPECT_TRUE(sounds.empty());
    lp->pointer(Pointer::Up, 0, 0);

    lp->board.g[6][6].c = -1; // an empty cell keeps the hammer armed
    tap({6, 6});
    EXPECT_TRUE(lp->hammerArmed);
    EXPECT_TRUE(used.empty());
    lp->board.g[6][6].c = 1;

    int moves = lp->moves();
    tap({2, 5});
    EXPECT_FALSE(lp->hammerArmed);
    EXPECT_EQ(used, std::vector<std::string>{"hammer"});
    // Being the first sound of the test, it also shows that arming, the drag and the tap on the
    // empty cell were silent.
    EXPECT_EQ(sounds.front(), "bomb");
    settle();
    EXPECT_EQ(lp->moves(), moves);
}

TEST_F(PlayTest, HammerBlowLeavingNoMoveShufflesAutomatically) {
    settle();
    noMoveLeft(lp->board);
    // The lock takes the blow in place of the gem. The colours stay as they were, the board stays
    // stuck, and the play has to shuffle by itself.
    lp->board.g[4][4].lock = 1;
    lp->view.sync();
    ASSERT_FALSE(lp->board.hasMove());
    lp->boost("hammer");
    tap({4, 4}); // unlocks only: nothing falls, no move appears
    settle();
    EXPECT_EQ(lp->board.g[4][4].lock, 0);
    EXPECT_TRUE(lp->board.hasMove());
    ASSERT_FALSE(lp->view.words.empty());
    EXPECT_EQ(lp->view.words.back().text, "Shuffle!");
    EXPECT_FALSE(lp->view.words.back().big);
    // Comparing ids cell by cell shows that the shuffle reached the sprites as well as the board.
    for (const Sprite &s : lp->view.sprites) EXPECT_EQ(lp->board.g[s.r][s.c].id, s.id);
}

TEST_F(PlayTest, SwapLeavingNoMoveShowsTheBoardsOwnReshuffle) {
    settle();
    // Three cells in a row and one below, the rest holes: once the row is
    // cleared and refilled, the Board finds no move and reshuffles itself.
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 8; c++) {
            Cell &x = lp->board.g[r][c];
            // Keeps (0, 0), (0, 1), (0, 2) and (1, 2) open and turns the other cells into holes.
            x.hole = !(r == 0 && c < 3) && !(r == 1 && c == 2);
            if (x.hole) x.c = -1;
            x.sp = Special::None;
        }
    // The row reads 0 0 1 with a 0 under the 1, so swapping that vertical pair completes three in
    // a row.
    lp->board.g[0][0].c = lp->board.g[0][1].c = lp->board.g[1][2].c = 0;
    lp->board.g[0][2].c = 1;
    lp->view.sync();
    // The copy carries the random generator's state with it. Playing the same swap on it gives the
    // exact board the play should end with.
    Board expected = lp->board;
    Phases turn = expected.swap({0, 2}, {1, 2});
    ASSERT_TRUE(!turn.empty() && turn.back().shuffled);
    ASSERT_TRUE(expected.hasMove()) << "the Board's reshuffle must succeed, or play would shuffle on its own";

    lp->trySwap({0, 2}, {1, 2});
    settle();
    ASSERT_FALSE(lp->view.words.empty());
    EXPECT_EQ(lp->view.words.back().text, "Shuffle!");
    EXPECT_FALSE(lp->view.words.back().big);
    // Another shuffle would have drawn more random numbers and left the generator in a different
    // state.
    EXPECT_EQ(lp->board.rng.s, expected.rng.s) << "play added no reshuffle of its own";
    EXPECT_EQ(lp->view.sprites.size(), 4u);
    for (const Sprite &s : lp->view.sprites) {
        EXPECT_EQ(expected.g[s.r][s.c].id, s.id);
        EXPECT_EQ(expected.g[s.r][s.c].c, s.color);
        EXPECT_EQ(s.x, s.c);
        EXPECT_EQ(s.y, s.r);
    }
}

TEST_F(PlayTest, HintOnlyAfterMoreThanSixSecondsOfSettledPlay) {
    settle();
    // Set back by hand so that time counted while settling doesn't enter the sum.
    lp->idle = 0;
    // A step of 1/64 is exact in binary, so 384 of them add up to 6 without rounding. One more
    // gives 6.015625, the first value above the limit.
    frames(6 * 64, 1.0 / 64); // exactly 6 s
    EXPECT_FALSE(lp->view.hint);
    frames(1, 1.0 / 64);
    ASSERT_TRUE(lp->view.hint);
    EXPECT_TRUE(lp->board.canSwap((*lp->view.hint)[0], (*lp->view.hint)[1]));

    EXPECT_EQ(lp->boost("shuffle"), BoostResult::Used); // withdraws it
    EXPECT_FALSE(lp->view.hint);
    EXPECT_EQ(lp->idle, 0);
    EXPECT_EQ(sounds.back(), "make");

    lp->setMoves(0); // no moves: the clock stops
    // 480 frames of 1/60 make 8 seconds, well past the point where a hint would otherwise appear.
    frames(8 * 60);
    EXPECT_FALSE(lp->view.hint);
}

TEST_F(PlayTest, HintClockStandsStillWhileBusy) {
    settle();
    auto [a, b] = legal();
    lp->trySwap(a, b);
    // Five frames are a twelfth of a second, so the swap is still being animated.
    frames(5);
    EXPECT_EQ(lp->idle, 0);
}

TEST_F(PlayTest, PhaseSounds) {
    settle();
    // Built by hand to hold every kind of sounding event at once. The sounds come in a fixed
    // order, not in that of the beams: the bomb beam is listed first, yet "line" is heard before
    // "bomb".
    Phase both;
    both.chain = 2;
    both.pop.push_back({1, 1, 0, Special::None, Special::LineH});
    both.beams = {{1, 1, Special::Bomb}, {2, 2, Special::LineV}, {3, 3, Special::Color}};
    both.made.push_back({5, 5, Special::LineH, 0, 900});
    both.ice.push_back({6, 6});
    Phase lockOnly;
    lockOnly.locks.push_back({0, 0});
    lp->view.play({both, lockOnly}, nullptr);
    // No frame has run yet, so the first phase starts inside play() itself. The popped LineH and
    // the LineV beam share a single "line".
    EXPECT_EQ(sounds, (std::vector<std::string>{"pop 2", "line", "bomb", "rainbow", "make", "ice"}));
    EXPECT_EQ(changed, 1);
    settle();
    EXPECT_EQ(sounds.size(), 6u); // the lock opened silently
    EXPECT_EQ(changed, 2);
}

TEST_F(PlayTest, BonusAndCheatWin) {
    settle();
    lp->cheatWin();
    EXPECT_TRUE(lp->won());
    EXPECT_EQ(lp->stars(), 3);
    bool done = false;
    // The callback runs once the bonus is over. The bonus uses up the remaining moves, which is
    // why the count ends at 0.
    lp->bonus([&] { done = true; });
    EXPECT_TRUE(lp->busy());
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(lp->moves(), 0);
}

TEST_F(PlayTest, UnknownBoosterIsRefused) { EXPECT_FALSE(lp->boost("rocket")); }

TEST_F(PlayTest, LookChangesShowOnTheNextFrame) {
    auto colours = std::make_shared<BoardColours>();
    // The object is replaced first and coloured afterwards. The new values show because the play
    // looks through its hook again at each frame instead of keeping what it was created with.
    lp->h.colours = colours;
    colours->board = "#112233";
    colours->glow = "#abcdef";
    frames(1);
    EXPECT_EQ(lp->view.colours.board, "#112233");
    EXPECT_EQ(lp->view.colours.glow, "#abcdef");
}

} // namespace
} // namespace glintara

namespace glintara {
namespace {

// The keyboard plays as the pointer does: the cursor starts on the hint's first cell, Enter
// picks, an arrow swaps the picked gem that way, Enter on a neighbour swaps, on the gem un-picks.
TEST_F(PlayTest, KeyboardPicksAndSwapsAsTapsAndDragsDo) {
    settle();
    auto [a, b] = legal();
    EXPECT_EQ(lp->cursor, a);
    EXPECT_TRUE(lp->key(BoardKey::Pick));
    EXPECT_EQ(lp->view.sel, a);
    lp->key(BoardKey::Pick);
    EXPECT_FALSE(lp->view.sel) << "Enter on the picked gem puts it back";
    lp->key(BoardKey::Pick);
    EXPECT_TRUE(lp->key(BoardKey::Back));
    EXPECT_FALSE(lp->view.sel);
    EXPECT_FALSE(lp->key(BoardKey::Back)) << "nothing picked: Escape is the shell's";

    int moves = lp->moves();
    lp->key(BoardKey::Pick);
    // Turns the pair into an arrow. The two cells are neighbours, so they differ in either row or
    // column and the order of the tests doesn't matter.
    BoardKey toward = b.r > a.r   ? BoardKey::Down
                      : b.r < a.r ? BoardKey::Up
                      : b.c > a.c ? BoardKey::Right
                                  : BoardKey::Left;
    lp->key(toward);
    EXPECT_FALSE(lp->view.sel);
    EXPECT_TRUE(lp->turning);
    settle();
    EXPECT_EQ(lp->moves(), moves - 1);

    // Enter on a neighbour of the picked gem: tap, tap.
    auto [c, d] = legal();
    lp->key(BoardKey::Hint);
    EXPECT_EQ(lp->cursor, c);
    lp->key(BoardKey::Pick);
    // Set directly, because with a gem picked an arrow key would swap at once instead of moving
    // the cursor.
    lp->cursor = d;
    lp->key(BoardKey::Pick);
    EXPECT_TRUE(lp->turning);
    settle();
    EXPECT_EQ(lp->moves(), moves - 2);
}

TEST_F(PlayTest, KeyboardArrowSwapTowardTheEdgeIsRefusedAndTheHammerSmashesTheCursorCell) {
    settle();
    lp->cursor = {0, 0};
    lp->key(BoardKey::Pick);
    // From row 0 this aims at row -1. The swap is refused with a sound and costs no move.
    lp->key(BoardKey::Up);
    EXPECT_EQ(sounds.back(), "nope");
    settle();
    EXPECT_EQ(lp->moves(), 20);

    lp->boost("hammer");
    lp->key(BoardKey::Right);
    EXPECT_EQ(lp->cursor, (Pos{0, 1})) << "an armed hammer lets the arrows move the cursor";
    lp->key(BoardKey::Pick);
    EXPECT_FALSE(lp->hammerArmed);
    EXPECT_EQ(used, std::vector<std::string>{"hammer"});
    settle();
    EXPECT_EQ(lp->moves(), 20);
}

// The ring shows for the keyboard, goes at a press of the pointer and comes back at a key.
TEST_F(PlayTest, CursorRingFollowsTheLastInput) {
    settle();
    frames(1);
    // The view receives the cursor when a frame is drawn, hence one frame before each check. The
    // ring is there from the start, before any key is pressed.
    EXPECT_EQ(lp->view.cursor, lp->cursor);
    tap({5, 5});
    frames(1);
    EXPECT_FALSE(lp->view.cursor);
    lp->key(BoardKey::Left);
    frames(1);
    EXPECT_EQ(lp->view.cursor, lp->cursor);
}

} // namespace
} // namespace glintara
