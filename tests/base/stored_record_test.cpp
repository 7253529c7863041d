// Stored records: a bad byte, a cut-off write or an absurd nesting never costs the fields that can still be read,
// and the text that could not be taken whole is kept before anything overwrites it.
#include "base/stored_record.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/storage_fake.h"

namespace glintara {
namespace {

using nlohmann::json;

// The fields that stay when a record is too deep or too large. Salvage from merely broken text
// does not depend on this list: "games" is not in it, yet it is kept below when the text is cut
// off.
constexpr std::string_view kKnown[] = {"top", "stars", "settings"};

// Gives matched brackets, so nested(3) is "[[[]]]".
std::string nested(int levels, char open = '[', char close = ']') {
    return std::string(levels, open) + std::string(levels, close);
}

// `levels` objects one inside another: {"a":{"a":{}}} is three.
std::string nestedObjects(int levels) {
    std::string text;
    // Starts at 1 because the "{}" added afterwards is itself the innermost level. For three
    // levels the loop runs twice and two closing braces follow. `levels` must be at least 1, or
    // the count of closing braces goes negative.
    for (int i = 1; i < levels; ++i) text += "{\"a\":";
    return text + "{}" + std::string(levels - 1, '}');
}

TEST(JsonDepth, CountsBracketsOutsideStringsWithoutRecursion) {
    struct Case {
        std::string text;
        int depth;
    } cases[] = {
        {"", 0},
        {"7", 0},
        {"[]", 1},
        {R"({"a":[{}],"b":[]})", 3},
        {R"("[[[{")", 0},
        {R"({"a":"]}[","b":[1]})", 2},
        {R"(["\\",[]])", 2},   // an escaped backslash does not hide the closing quote
        {R"(["\"[[",[]])", 2}, // an escaped quote does
        {"[[[", 3},            // cut off: the depth reached still counts
        {nested(200'000), 200'000},
    };
    // Only the start of the text goes into a failure message, since the longest case has 400,000
    // characters.
    for (const Case &c : cases) EXPECT_EQ(jsonDepth(c.text), c.depth) << c.text.substr(0, 40);
}

TEST(StoredRecord, WhatParsesIsKeptMemberByMember) {
    // `whole` tells a loss from a record that was simply empty. Both "" and "[1,2]" give an empty
    // object, but only the first is whole, as nothing in it was lost. A damaged member costs
    // itself alone: with "stars" cut off inside its string, "top" and "games" still come through.
    struct Case {
        const char *name;
        std::string text;
        json expected;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"whole", R"({"top":5,"x":{"y":[1]}})", {{"top", 5}, {"x", {{"y", {1}}}}}, true},
        {"empty", "", json::object(), true},
        {"lone surrogate", R"({"top":40,"note":"\ud800","stars":"33"})", {{"top", 40}, {"stars", "33"}}, false},
        {"invalid UTF-8", "{\"top\":40,\"stars\":\"3\xff\",\"games\":2}", {{"top", 40}, {"games", 2}}, false},
        {"invalid UTF-8 in a name", "{\"t\xc3\":1,\"top\":4}", {{"top", 4}}, false},
        {"cut inside a string", R"({"top":40,"games":7,"stars":"33)", {{"top", 40}, {"games", 7}}, false},
        {"cut after a comma", R"({"top": 5,)", {{"top", 5}}, false},
        {"junk between members", R"({"top":7, oops, "games":3 })", {{"top", 7}, {"games", 3}}, false},
        {"bad field inside a known object",
         R"({"settings":{"music":false,"x":"\udc00"},"top":2})",
         {{"settings", {{"music", false}}}, {"top", 2}},
         false},
        {"brackets inside strings",
         R"({"a":"}{][,","top":3,"b":"\u00e9",)",
         {{"a", "}{][,"}, {"top", 3}, {"b", "é"}},
         false},
        {"later duplicate wins", R"({"top":1,"top":9,"x":})", {{"top", 9}}, false},
        {"not an object", "[1,2]", json::object(), false},
        {"a bare text", "\"top\"", json::object(), false},
        {"nothing readable", "{{{", json::object(), false},
    };
    for (const Case &c : cases) {
        StoredRecord record = parseStoredRecord(c.text, kKnown);
        EXPECT_EQ(record.value, c.expected) << c.name;
        EXPECT_EQ(record.whole, c.whole) << c.name;
    }
}

TEST(StoredRecord, DeepOrHugeUnknownFieldsAreDroppedAndKnownOnesStay) {
    // As long as the size limit by itself, so a record with this text in a field is over the limit
    // whatever the other fields add.
    const std::string pad(kMaxRecordBytes, 'a');
    struct Case {
        const char *name;
        std::string text;
        json expected;
    };
    // In a known object the unknown part goes and the rest stays, so "settings" loses "x" but
    // keeps "music". A known field is not cut for its size: "stars" comes back with the full
    // padding, while the tiny "small" is dropped.
    const std::vector<Case> cases = {
        {"6,000 arrays deep", R"({"top":7,"x":)" + nested(6000) + R"(,"stars":"3"})", {{"top", 7}, {"stars", "3"}}},
        {"a million arrays deep", R"({"top":7,"x":)" + nested(1'000'000) + "}", {{"top", 7}}},
        {"6,000 objects deep inside a known object",
         R"({"settings":{"music":false,"x":)" + nestedObjects(6000) + "},\"top\":7}",
         {{"settings", {{"music", false}}}, {"top", 7}}},
        {"one level past the limit", R"({"top":7,"x":)" + nested(kMaxRecordDepth) + "}", {{"top", 7}}},
        {"over 1 MB: unknown fields go whatever their size",
         R"({"top":9,"pad":")" + pad + R"(","small":1,"stars":"3"})",
         {{"top", 9}, {"stars", "3"}}},
        {"over 1 MB in a known field: it stays",
         R"({"top":9,"stars":")" + pad + R"(","small":1})",
         {{"top", 9}, {"stars", pad}}},
    };
    for (const Case &c : cases) {
        StoredRecord record = parseStoredRecord(c.text, kKnown);
        EXPECT_EQ(record.value, c.expected) << c.name;
        EXPECT_FALSE(record.whole) << c.name;
    }

    // At the limit the record is taken whole.
    std::string deepest = R"({"top":7,"x":)" + nested(kMaxRecordDepth - 1) + "}";
    // The outer object is one level, so kMaxRecordDepth - 1 arrays inside it reach the limit
    // exactly; the case above with kMaxRecordDepth arrays is one too deep.
    StoredRecord atLimit = parseStoredRecord(deepest, kKnown);
    EXPECT_TRUE(atLimit.whole);
    // Writing the value out again and counting shows that the unknown "x" kept its full depth.
    EXPECT_EQ(jsonDepth(atLimit.value.dump()), kMaxRecordDepth);
}

TEST(StoredRecord, TextNotTakenWholeIsKeptUnderTheBadKey) {
    FakeStorage storage;
    EXPECT_EQ(loadStoredRecord(storage, "k", kKnown).value, json::object()); // nothing stored
    storage.values["k"] = R"({"top":3})";
    EXPECT_EQ(loadStoredRecord(storage, "k", kKnown).value, json({{"top", 3}}));
    EXPECT_FALSE(storage.values.contains("k.bad")) << "a whole record needs no copy";

    // One copy, the newest.
    for (std::string text : {R"({"top":4,"a":"\ud800"})", R"({"top":5,)"}) {
        // Both texts go through the same key, so the second round shows that the newer text
        // replaces the older copy.
        storage.values["k"] = text;
        StoredRecord record = loadStoredRecord(storage, "k", kKnown);
        EXPECT_FALSE(record.whole);
        EXPECT_EQ(storage.values["k.bad"], text);
        EXPECT_EQ(storage.values["k"], text) << "loading alone never rewrites the record";
    }
    // Just "k" and "k.bad": damaged texts do not pile up under further keys.
    EXPECT_EQ(storage.values.size(), 2u);

    // A storage that cannot be read gives an empty record and writes nothing.
    storage.failRead = true;
    // Taken here because the loads above have already written copies; only writes made after the
    // read failure count.
    int writes = storage.writes;
    EXPECT_EQ(loadStoredRecord(storage, "k", kKnown).value, json::object());
    EXPECT_EQ(storage.writes, writes);
}

} // namespace
} // namespace glintara
