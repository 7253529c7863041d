// Coach marks: which lessons a level start owes, and how the shell shows, keeps and retires them.
#include "game/shell/coach.h"

#include "game/config/level_for.h"
#include "tests/support/open_level.h"
#include "tests/support/shell_fixture.h"

namespace glintara {
namespace {

// Follows a lesson from the rule that picks it to the layer that shows it. coachesAtStart works
// out the lessons owed from the level, the daily flag and the save. The shell shows the first of
// them, a matching swap moves on to the next or hides the layer, and the save's coached list keeps
// a lesson from coming back. The early tests use hand-built levels and save texts, and the later
// ones play real levels through the shell.
TEST(Coach, LessonsOwedAtALevelStart) {
    Level first = openLevel();
    first.n = 1;
    Level icy = openLevel();
    icy.n = 4;
    icy.ice[2][3] = 1;
    // A copy of icy, so it has the ice too and needs only the lock added.
    Level both = icy;
    both.lock[6][1] = true;
    // A hole away from the ice and the lock, which must not hide either lesson.
    both.mask[0][0] = false;
    Level offBoard = openLevel(); // ice and a lock under holes teach nothing
    offBoard.n = 5;
    offBoard.mask[0][0] = false;
    offBoard.ice[0][0] = 2;
    offBoard.lock[0][0] = true;

    SaveRecord fresh = parseSave("");
    SaveRecord onTwo = parseSave(R"({"top":2})");
    SaveRecord sawIce = parseSave(R"({"top":9,"coached":["ice"]})");
    // Level and save are held by reference, so the objects above have to outlive the table.
    struct Case {
        const Level &level;
        bool daily;
        const SaveRecord &save;
        std::vector<Coach> due;
    } cases[] = {
        {first, false, fresh, {Coach::Swap}},
        {first, true, fresh, {}},  // the daily level is not where the game starts
        {first, false, onTwo, {}}, // past level 1: has swapped before
        {icy, false, fresh, {Coach::Ice}},
        {both, false, fresh, {Coach::Ice, Coach::Lock}},
        {both, false, sawIce, {Coach::Lock}},
        {offBoard, false, fresh, {}},
    };
    // Comparing whole lists also checks the order: ice comes before lock when both are owed.
    for (const Case &c : cases) EXPECT_EQ(coachesAtStart(c.level, c.daily, c.save), c.due) << c.level.n;
}

TEST(Coach, SeenLessonsAreKeptInTheSaveBesideOlderFields) {
    // Here the boosters stand at the top level of the text and no coached list exists. Such a save
    // must load its stock and count as having seen nothing.
    SaveRecord old = parseSave(R"({"top":1,"hammer":1,"shuffle":0,"pet":"cat"})");
    EXPECT_FALSE(old.coachSeen("swap"));
    EXPECT_EQ(old.boost["hammer"], 1);
    old.coachShown("ice");
    old.coachShown("swap");
    SaveRecord back = parseSave(saveText(old));
    EXPECT_TRUE(back.coachSeen("swap"));
    EXPECT_TRUE(back.coachSeen("ice"));
    EXPECT_FALSE(back.coachSeen("lock"));
    // A field the game does not know goes into extra and is written out again, so saving does not
    // lose it.
    EXPECT_EQ(back.extra["pet"], "cat");
    EXPECT_FALSE(parseSave(R"({"coached":"ice"})").coachSeen("ice")) << "not a list: nothing learnt";
    // The number 3 is no lesson name. It must not spoil the valid entry beside it.
    EXPECT_TRUE(parseSave(R"({"coached":["lock",3]})").coachSeen("lock"));
}

// Adds readers for the page's coach layer to the shell fixture. They see what the player sees,
// while shell->coach() tells which lesson the shell holds.
struct CoachShellTest : ShellTest {
    std::string coach() const { return page.markup.count("coach") ? page.markup.at("coach") : ""; }
    // Both parts count, the class and the content. at() throws if the layer never got a class, so
    // call this after open().
    bool shown() const { return page.classes.at("coach") != "hidden" && has(coach(), "m3-coach"); }
};

// Level 1's lesson points along the hint and stays through a refused swap; the first swap
// that matches retires it for good, and the save remembers.
TEST_F(CoachShellTest, FirstSwapLessonUntilASwapMatches) {
    open();
    play(1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shell->coach(), Coach::Swap);
    EXPECT_TRUE(has(coach(), "Swap two neighbouring gems to make a line of three"));
    EXPECT_TRUE(has(coach(), "m3-coach-hand"));
    // The hint is copied, because the same pair is needed again further down for the real swap.
    auto hint = *shell->play->board.hint();
    Point a = shell->play->view.pos(hint[0].r, hint[0].c);
    // The position is written as text, and 0.05 leaves room for rounding to one decimal: 123.46
    // written as 123.5 is off by 0.04.
    EXPECT_NEAR(std::stod(page.vars["#coach --x0"]), a.x, 0.05);
    EXPECT_NEAR(std::stod(page.vars["#coach --y0"]), a.y, 0.05);

    int moves = shell->play->moves();
    for (Pos b : {Pos{0, 1}, Pos{1, 0}}) {
        // Skips a neighbour whose swap would match, since a refused swap is wanted. If both would
        // match, nothing is swapped and the checks below still hold.
        if (shell->play->board.canSwap({0, 0}, b)) continue;
        shell->play->trySwap({0, 0}, b);
        settle();
        clock.advance(200);
        break;
    }
    EXPECT_EQ(shell->play->moves(), moves);
    EXPECT_TRUE(shown()) << "a refused swap teaches nothing";

    // The refused swap changed neither the board nor the move count, so the hint taken earlier is
    // still good.
    shell->play->trySwap(hint[0], hint[1]);
    settle();
    clock.advance(200);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(has(storage.values["glintara.save.v1"], "\"coached\":[\"swap\"]"));
    play(1);
    EXPECT_FALSE(shown()) << "shown once";
}

// A level with ice, then locks: each lesson once, the next after a move, each remembered when shown.
TEST_F(CoachShellTest, IceThenLocksOncePerPlayer) {
    // With top at 60 the player is past level 1, so no swap lesson comes before the ice.
    storage.values["glintara.save.v1"] = R"({"top":60})";
    open();
    int n = 2;
    // This local name hides the fixture's has, which is why the text checks below write
    // ShellTest::has.
    auto has = [&](int level, auto test) {
        Level lv = shell->levelFor(level);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                if (lv.mask[r][c] && test(lv, r, c)) return true;
        return false;
    };
    auto ice = [](const Level &lv, int r, int c) { return lv.ice[r][c] > 0; };
    auto lock = [](const Level &lv, int r, int c) { return lv.lock[r][c]; };
    while (n < 60 && !(has(n, ice) && has(n, lock))) ++n;
    // Reaching 60 means the search ran out without finding ice and locks in one level.
    ASSERT_LT(n, 60) << "a level with both";
    play(n);
    EXPECT_EQ(shell->coach(), Coach::Ice);
    EXPECT_TRUE(ShellTest::has(coach(), "Ice"));
    // Ice is in the save before any move is made, so leaving the level now would not bring it
    // back.
    EXPECT_TRUE(ShellTest::has(storage.values["glintara.save.v1"], "\"ice\""));
    auto hint = *shell->play->board.hint();
    shell->play->trySwap(hint[0], hint[1]);
    settle();
    clock.advance(200);
    // The swap may have ended the level, and an ended level shows no lesson.
    if (!shell->ended) EXPECT_EQ(shell->coach(), Coach::Lock);
    play(n);
    EXPECT_FALSE(shell->coach()) << "both seen";
}

TEST_F(CoachShellTest, LessonsHideWhenTheLevelIsLeftOrEnds) {
    open();
    play(1);
    ASSERT_TRUE(shown());
    shell->toMap();
    EXPECT_FALSE(shown());
    // The swap lesson comes again, because it was left without a matching swap. Unlike ice, being
    // shown is not enough to retire it.
    play(1);
    ASSERT_TRUE(shown());
    shell->loseNow();
    EXPECT_FALSE(shown());
}

} // namespace
} // namespace glintara
