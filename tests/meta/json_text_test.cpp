// Parsing outside text: malformed or absurdly nested text is refused, never a crash.
#include <string>

#include <gtest/gtest.h>

#include "meta/json_text.h"
#include "meta/season_file.h"

namespace nimbra {
namespace {

std::string nested(int levels) { return std::string(levels, '[') + "7" + std::string(levels, ']'); }

TEST(JsonText, RefusesMalformedAndTooDeepText) {
    EXPECT_EQ(parseJsonText(R"({"a":[1,{"b":null}]})"), nlohmann::json::parse(R"({"a":[1,{"b":null}]})"));
    EXPECT_FALSE(parseJsonText(nested(kMaxJsonDepth)).is_discarded());
    EXPECT_TRUE(parseJsonText(nested(kMaxJsonDepth + 1)).is_discarded());
    EXPECT_TRUE(parseJsonText(nested(1'000'000)).is_discarded());
    for (const char *bad : {"", "{", "[1,]", "{\"a\":}", "nul", "\"\xff\"", "1 2"})
        EXPECT_TRUE(parseJsonText(bad).is_discarded()) << bad;
}

// A stored copy is a record: the deep field is dropped and the rest of the entry stays.
TEST(JsonText, DeeplyNestedFieldOfAStoredSeasonFileIsDropped) {
    std::string stored = R"({"v":1,"updated":"2099-01-01","seasons":[{"id":"ab","name":"A",)"
                         R"("palette":{"base":"#123456"},"x":)" +
                         nested(100'000) + "}]}";
    SeasonFile file = chooseSeasonFile(stored);
    ASSERT_EQ(file.seasons.size(), 1u);
    EXPECT_EQ(file.seasons[0].id, "ab");
    EXPECT_FALSE(file.seasons[0].fields.contains("x"));
}

} // namespace
} // namespace nimbra
