/*
 * Checks how the built-in configuration and a look combine into the settings the game runs with.
 * pickLook() reads the stored id and lays the matching look over the shared configuration, or the
 * first look when the id cannot be used; withLook() does so for an id given directly. The tests
 * then read colours, art folder, difficulty string and world order off the merged result.
 */
#include "game/config/game_config.h"

#include <gtest/gtest.h>

#include "game/config/level_for.h"
#include "game/config/pick_look.h"
#include "tests/support/storage_fake.h"

namespace glintara {
namespace {

TEST(GameConfig, ListsTheEightLooksInOrder) {
    std::vector<std::string_view> ids;
    for (const Look &v : gameConfig().looks) {
        ids.push_back(v.id);
        EXPECT_TRUE(v.colors.size() == 5 || v.colors.size() == 6) << v.id;
        // A look may come without a difficulty string; one that has it needs a letter for each of
        // 300 levels.
        if (v.balance) { EXPECT_EQ(v.balance->size(), 300u) << v.id; }
    }
    EXPECT_EQ(ids, (std::vector<std::string_view>{"jewel", "zoo", "shape", "farm", "reef", "jungle", "crush", "rune"}));
    EXPECT_EQ(gameConfig().balance.size(), 300u);
    EXPECT_EQ(gameConfig().balance, *gameConfig().looks.front().balance);
}

TEST(PickLook, StoredLookElseTheFirst) {
    struct Case {
        std::optional<std::string> stored;
        bool failRead;
        std::string_view lookId;
    } cases[] = {
        {std::nullopt, false, "jewel"}, {"zoo", false, "zoo"},  {"crush", false, "crush"}, {"dragons", false, "jewel"},
        {"", false, "jewel"},           {"zoo", true, "jewel"}, // unreadable storage counts as none
    };
    for (const Case &c : cases) {
        FakeStorage storage;
        // The key is left unset when there is no value, so a missing key is tested apart from an
        // empty one.
        if (c.stored) storage.values["glintara.variant"] = *c.stored;
        storage.failRead = c.failRead;
        EXPECT_EQ(pickLook(gameConfig(), storage).lookId, c.lookId) << c.stored.value_or("(none)");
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
    // With no looks to fall back on, the stored rune matches nothing and the art folder has no
    // look part.
    bare.looks.clear();
    EXPECT_EQ(pickLook(bare, storage).lookId, "");
    EXPECT_EQ(artFolder(bare), "./art/");
}

TEST(GameConfig, FirstWorldDependsOnTheLook) {
    struct Case {
        std::string_view look;
        std::string_view first;
    } cases[] = {{"reef", "Green Meadow"},    {"farm", "Autumn Woods"},  {"zoo", "Snow Peaks"},
                 {"crush", "Sun Desert"},     {"shape", "Royal Castle"}, {"jewel", "Night Village"},
                 {"jungle", "Night Village"}, {"rune", "Night Village"}};
    for (const Case &c : cases) {
        GameConfig config = *withLook(gameConfig(), c.look);
        EXPECT_EQ(config.worlds[worldIndex(config, 1)].name, c.first) << c.look;
        // A world lasts 20 levels, so level 20 is still in the first.
        EXPECT_EQ(worldIndex(config, 20), worldIndex(config, 1)) << c.look;
    }
    GameConfig jewel = *withLook(gameConfig(), "jewel");
    EXPECT_EQ(jewel.worlds[worldIndex(jewel, 21)].name, "Green Meadow");
    // Six worlds of 20 levels make a round of 120, so level 141 is back where level 21 was.
    EXPECT_EQ(jewel.worlds[worldIndex(jewel, 141)].name, jewel.worlds[worldIndex(jewel, 21)].name);
}

} // namespace
} // namespace glintara
