/*
 * Checks which makeLevel() arguments a look and a level number lead to. levelFor() takes audience,
 * seed and colour limit from the look and the adjustment from its difficulty string, while
 * dailyLevel() works from a hash of the day and the game. Expected levels come from calling
 * makeLevel() directly, so the arguments are tested rather than the level's contents.
 */
#include "game/config/level_for.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

GameConfig look(std::string_view id) { return *withLook(gameConfig(), id); }

TEST(LevelFor, FollowsTheDifficultyString) {
    struct Case {
        std::string_view look;
        int n;
        Audience audience;
        int64_t seed;
        int adjust;
        int maxColors;
    } cases[] = {
        {"jewel", 1, Audience::Teen, 11, -4, 6},  // "b"
        {"jewel", 74, Audience::Teen, 12, 8, 6},  // "|": re-rolled from seed + 1
        {"jewel", 301, Audience::Teen, 11, 0, 6}, // beyond the string
        {"jewel", 1000, Audience::Teen, 11, 0, 6},   {"zoo", 1, Audience::Kids, 44, 0, 5}, // "f"
        {"jungle", 200, Audience::Adult, 77, 18, 6},                                       // "x"
        {"rune", 74, Audience::Teen, 72, 8, 6},                                            // rune shares jewel's string
        {"rune", 1, Audience::Teen, 71, -4, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.look) + " " + std::to_string(c.n));
        // The letter sets the adjustment by its distance from 'f': 'b' gives -4 and 'x' gives 18,
        // while '|' moves the seed on by one and brings 8.
        EXPECT_EQ(levelFor(look(c.look), c.n), makeLevel(c.n, c.audience, c.seed, c.adjust, c.maxColors));
    }
}

TEST(LevelFor, RuneLevelsDifferFromJewelLevels) { EXPECT_NE(levelFor(look("rune"), 1), levelFor(look("jewel"), 1)); }

TEST(LevelFor, WithoutAStringNothingIsAdjusted) {
    GameConfig plain = look("jewel");
    plain.balance = "";
    EXPECT_EQ(levelFor(plain, 5), makeLevel(5, Audience::Teen, 11, 0, 6));
    EXPECT_EQ(levelFor(plain, 0), makeLevel(0, Audience::Teen, 11, 0, 6));
}

// Five pictures, so level 45 (six colours for a teen look) must stay at five.
TEST(LevelFor, FarmNeverDealsASixthColour) {
    // Shows that six colours would be dealt without a limit, so the 5 below is the limit at work.
    ASSERT_EQ(makeLevel(45, Audience::Teen, 55, -4, 6).colors, 6);
    GameConfig farm = look("farm");
    EXPECT_EQ(levelFor(farm, 45).colors, 5);
    for (int n = 1; n <= 400; ++n) ASSERT_LE(levelFor(farm, n).colors, 5) << n;
    for (int day = 1; day <= 31; ++day) ASSERT_LE(dailyLevel(farm, dayKey({2025, 1, day})).colors, 5) << day;
}

TEST(DailyLevel, HashesTheDayAndTheGame) {
    EXPECT_EQ(dailyHash("2025-01-01", "glintara"), 1141736871u);
    struct Case {
        std::string_view look;
        Audience audience;
    } cases[] = {{"jewel", Audience::Teen}, {"zoo", Audience::Kids}, {"crush", Audience::Adult}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.look);
        // The hash gives both numbers: 1141736871 % 40 + 8 is 39, and its last five digits are
        // 36871. The level then carries the whole hash as its seed.
        Level expected = makeLevel(39, c.audience, 36871, 2);
        expected.seed = 1141736871;
        EXPECT_EQ(dailyLevel(look(c.look), "2025-01-01"), expected);
    }
}

TEST(DailyLevel, SameForLooksOfOneAudienceAndNewEachDay) {
    // These looks have seeds of their own, 11 and 71, which must play no part in the daily level.
    EXPECT_EQ(dailyLevel(look("jewel"), "2025-06-30"), dailyLevel(look("rune"), "2025-06-30"));
    EXPECT_NE(dailyLevel(look("jewel"), "2025-06-30"), dailyLevel(look("jewel"), "2025-07-01"));
    for (int day = 1; day <= 28; ++day) {
        int n = dailyLevel(look("jewel"), dayKey({2025, 2, day})).n;
        ASSERT_GE(n, 8);
        ASSERT_LE(n, 47);
    }
}

} // namespace
} // namespace glintara
