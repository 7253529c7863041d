/*
 * Checks that a level survives the trip to JSON text and back, and how a single goal is written.
 */
#include "game/config/engine_json.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

// Levels of every goal kind, obstacles and board shape come back as written.
TEST(EngineJson, LevelsReadBackAsWritten) {
    for (int n : {1, 4, 10, 35, 47, 90, 150})
        for (Audience a : {Audience::Kids, Audience::Teen, Audience::Adult}) {
            Level lv = makeLevel(n, a, n * 7);
            // The level goes through real text; with exceptions off, a parse error gives a
            // discarded value instead of a throw.
            nlohmann::json text = nlohmann::json::parse(levelToJson(lv).dump(), nullptr, false);
            Level back;
            std::string error;
            ASSERT_TRUE(levelFromJson(text, back, error)) << n << ": " << error;
            EXPECT_EQ(back, lv) << n;
        }
}

TEST(EngineJson, GoalsNameAColourOnlyWhenTheyCountOne) {
    // -1 marks a goal without a colour, and its key is left out.
    EXPECT_EQ(goalToJson({GoalKind::Color, 2, 20, 5}).dump(), R"({"color":2,"have":5,"kind":"color","need":20})");
    EXPECT_EQ(goalToJson({GoalKind::Ice, -1, 9, 0}).dump(), R"({"have":0,"kind":"ice","need":9})");
}

} // namespace
} // namespace glintara
