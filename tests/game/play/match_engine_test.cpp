/*
 * Checks the wording and icons of goals, the booster table, and that the engine's start returns a
 * play carrying the level's own moves and goals.
 */
#include "game/play/match_engine.h"

#include <gtest/gtest.h>

#include "game/config/game_config.h"
#include "game/config/level_for.h"
#include "game/config/pick_look.h"
#include "game/play/level_play.h"
#include "tests/support/canvas_fake.h"

namespace glintara {
namespace {

// Scores are grouped in threes with the given separator, so 1234567 with "." reads 1.234.567 and
// 900 stays as it is. Other counts are left plain: 1500 gems read "Collect 1500", and the colour
// is left to the icon.
TEST(MatchEngine, GoalTexts) {
    struct Case {
        Goal goal;
        std::string_view group;
        std::string_view text;
    } cases[] = {
        {{GoalKind::Score, -1, 12600, 0}, ",", "Score 12,600"},
        {{GoalKind::Score, -1, 1234567, 0}, ".", "Score 1.234.567"},
        {{GoalKind::Score, -1, 900, 0}, ",", "Score 900"},
        {{GoalKind::Ice, -1, 12, 0}, ",", "Break 12 ice"},
        {{GoalKind::Lock, -1, 3, 0}, ",", "Open 3 locks"},
        {{GoalKind::Color, 2, 1500, 0}, ",", "Collect 1500"},
    };
    for (const Case &c : cases) EXPECT_EQ(goalText(c.goal, c.group), c.text);
}

TEST(MatchEngine, GoalIconsAndTables) {
    // The goal's colour number picks the picture: colour 3 shows t3. Ice and score goals have no
    // picture and get a class instead.
    EXPECT_EQ(goalIcon({GoalKind::Color, 3, 20, 0}), "<img alt=\"\" src=\"./art/t3.webp\">");
    EXPECT_EQ(goalIcon({GoalKind::Ice, -1, 20, 0}), "<i class=\"m3-gi m3-gi-ice\"></i>");
    EXPECT_EQ(goalIcon({GoalKind::Score, -1, 20, 0}), "<i class=\"m3-gi m3-gi-score\"></i>");

    const MatchEngine &engine = matchEngine();
    ASSERT_EQ(engine.boosters.size(), 2u);
    EXPECT_EQ(engine.boosters[0].id, "hammer");
    EXPECT_EQ(engine.boosters[0].start, 3);
    EXPECT_EQ(engine.boosters[0].every, 5);
    EXPECT_EQ(engine.boosters[1].id, "shuffle");
    EXPECT_EQ(engine.boosters[1].start, 2);
    EXPECT_EQ(engine.boosters[1].every, 10);
    EXPECT_EQ(engine.moveWord, "moves");

    FakeOffscreens offscreens;
    FakeRandom random;
    Level level = levelFor(*withLook(gameConfig(), "zoo"), 12);
    // The hooks are all empty here: creating a play and reading it must work with no callback set.
    std::unique_ptr<LevelPlay> play = engine.start(level, PlayHooks{}, offscreens, random);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->moves(), level.moves);
    EXPECT_EQ(play->goals(), level.goals);
}

} // namespace
} // namespace glintara
