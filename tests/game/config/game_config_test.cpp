#include "config/game_config.h"

#include <gtest/gtest.h>

#include "config/level_for.h"
#include "config/match_engine.h"
#include "config/pick_look.h"
#include "game/fakes/fake_canvas.h"
#include "game/fakes/storage_fake.h"
#include "play/level_play.h"

namespace glintara {
namespace {

TEST(GameConfig, ListsTheEightLooksInOrder) {
    std::vector<std::string_view> ids;
    for (const Variant &v : gameConfig().variants) {
        ids.push_back(v.id);
        EXPECT_TRUE(v.colors.size() == 5 || v.colors.size() == 6) << v.id;
        if (v.balance) {
            EXPECT_EQ(v.balance->size(), 300u) << v.id;
        }
    }
    EXPECT_EQ(ids, (std::vector<std::string_view>{"jewel", "zoo", "shape", "farm", "reef", "jungle", "crush", "rune"}));
    EXPECT_EQ(gameConfig().balance.size(), 300u);
    EXPECT_EQ(gameConfig().balance, *gameConfig().variants.front().balance);
}

TEST(PickLook, StoredLookElseTheFirst) {
    struct Case {
        std::optional<std::string> stored;
        bool failRead;
        std::string_view variant;
    } cases[] = {
        {std::nullopt, false, "jewel"},
        {"zoo", false, "zoo"},
        {"crush", false, "crush"},
        {"dragons", false, "jewel"},
        {"", false, "jewel"},
        {"zoo", true, "jewel"}, // unreadable storage counts as none
    };
    for (const Case &c : cases) {
        FakeStorage storage;
        if (c.stored) storage.values["glintara.variant"] = *c.stored;
        storage.failRead = c.failRead;
        EXPECT_EQ(pickLook(gameConfig(), storage).variant, c.variant) << c.stored.value_or("(none)");
    }
}

TEST(PickLook, LaysTheLookOverTheConfiguration) {
    FakeStorage storage;
    storage.values["glintara.variant"] = "zoo";
    GameConfig zoo = pickLook(gameConfig(), storage);
    EXPECT_EQ(zoo.audience, Audience::Kids);
    EXPECT_EQ(zoo.seed, 44);
    EXPECT_EQ(zoo.noun, "Animal");
    EXPECT_EQ(zoo.colors.size(), 5u);
    EXPECT_EQ(zoo.bg[0], "#7ad3ff");
    EXPECT_EQ(zoo.board, "#2a6fbf");
    EXPECT_EQ(zoo.game, "glintara");
    EXPECT_EQ(zoo.title, "glintara");
    EXPECT_EQ(zoo.balance[0], 'f');
    EXPECT_EQ(artFolder(zoo), "./art/zoo/");

    storage.values["glintara.variant"] = "rune";
    EXPECT_EQ(pickLook(gameConfig(), storage).balance, gameConfig().balance); // no string of its own

    GameConfig bare = gameConfig();
    bare.variants.clear();
    EXPECT_EQ(pickLook(bare, storage).variant, "");
    EXPECT_EQ(artFolder(bare), "./art/");
}

TEST(GameConfig, FirstWorldDependsOnTheLook) {
    struct Case {
        std::string_view look;
        std::string_view first;
    } cases[] = {{"reef", "Green Meadow"}, {"farm", "Autumn Woods"}, {"zoo", "Snow Peaks"},
                 {"crush", "Sun Desert"},  {"shape", "Royal Castle"}, {"jewel", "Night Village"},
                 {"jungle", "Night Village"}, {"rune", "Night Village"}};
    for (const Case &c : cases) {
        GameConfig config = *withLook(gameConfig(), c.look);
        EXPECT_EQ(config.worlds[worldIndex(config, 1)].name, c.first) << c.look;
        EXPECT_EQ(worldIndex(config, 20), worldIndex(config, 1)) << c.look;
    }
    GameConfig jewel = *withLook(gameConfig(), "jewel");
    EXPECT_EQ(jewel.worlds[worldIndex(jewel, 21)].name, "Green Meadow");
    EXPECT_EQ(jewel.worlds[worldIndex(jewel, 141)].name, jewel.worlds[worldIndex(jewel, 21)].name);
}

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
    EXPECT_EQ(engine.makeLevel(3, Audience::Kids, 4, 0, 6), makeLevel(3, Audience::Kids, 4, 0, 6));

    fakes::FakeOffscreens offscreens;
    fakes::FakeRandom random;
    Level level = levelFor(*withLook(gameConfig(), "zoo"), 12);
    std::unique_ptr<LevelPlay> play = engine.start(level, PlayHooks{}, offscreens, random);
    ASSERT_TRUE(play);
    EXPECT_EQ(play->moves(), level.moves);
    EXPECT_EQ(play->goals(), level.goals);
}

} // namespace
} // namespace glintara
