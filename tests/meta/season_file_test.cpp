// The built-in calendar, what may pass as a season file, and which copy is used.
#include <string>

#include <gtest/gtest.h>

#include "meta/season_calendar.h"
#include "meta/season_file.h"
#include "tests/support/storage_fake.h"

namespace nimbra {
namespace {

using nlohmann::json;

TEST(SeasonFile, BuiltInEntriesInOrder) {
    const SeasonFile &file = builtinSeasonFile();
    EXPECT_EQ(file.v, 1);
    EXPECT_EQ(file.updated, "2026-11-28");
    struct Row {
        const char *id, *name, *kind, *from, *to, *motif, *particles;
    };
    const Row rows[] = {
        {"winter", "Winter", "base", "12-01", "02-28", "snowflake", "snow"},
        {"spring", "Spring", "base", "03-01", "05-31", "blossom", "petals"},
        {"summer", "Summer", "base", "06-01", "08-31", "sun", "sunbeams"},
        {"autumn", "Autumn", "base", "09-01", "11-30", "leaf", "leaves"},
        {"newyear", "New Year", "event", "12-30", "01-06", "firework", "confetti"},
        {"halloween", "Halloween", "event", "10-20", "11-02", "pumpkin", "bats"},
        {"ramadan", "Ramadan", "event", "", "", "crescent", "stars"},
        {"eid", "Eid al-Fitr", "event", "", "", "lantern", "lanterns"},
        {"eidadha", "Eid al-Adha", "event", "", "", "star", "lanterns"},
    };
    // The size is asserted before the loop because rows is read at the same index; a longer list
    // would run past the table.
    ASSERT_EQ(file.seasons.size(), std::size(rows));
    for (size_t i = 0; i < file.seasons.size(); ++i) {
        const SeasonEntry &e = file.seasons[i];
        const Row &row = rows[i];
        SCOPED_TRACE(row.id);
        EXPECT_EQ(e.id, row.id);
        EXPECT_EQ(e.name, row.name);
        EXPECT_EQ(e.kind, row.kind);
        EXPECT_EQ(e.from, row.from);
        EXPECT_EQ(e.to, row.to);
        EXPECT_EQ(e.motif, row.motif);
        EXPECT_EQ(e.particles, row.particles);
        // The row's from text alone decides which shape is expected: either a dates list, or from
        // and to, but not both kinds of field in one entry.
        EXPECT_EQ(e.hasDates, !*row.from);
        EXPECT_EQ(e.fields.contains("dates"), e.hasDates);
        EXPECT_EQ(e.fields.contains("from"), !e.hasDates);
        // id, name, kind, motif, particles, tagline, palette, and dates or from and to
        EXPECT_EQ(e.fields.size(), e.hasDates ? 8u : 9u);
    }
    const SeasonEntry &eid = file.seasons[7];
    EXPECT_EQ(eid.tagline, "Eid Mubarak!");
    EXPECT_EQ(eid.palette, (Palette{"#1f9e6e", "#0b2a20", "#eafff5", "#f3c86b", "#fff1b8"}));
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(eid.dates, (std::vector<P>{{"2027-03-09", "2027-03-14"}, {"2028-02-26", "2028-03-02"}}));
    EXPECT_EQ(file.seasons[0].tagline, "Snow is falling on nimbra");
    // Turning the parsed file back into JSON must give something that the validator accepts again.
    EXPECT_TRUE(isValidSeasonFile(seasonFileJson(file)));
}

// The single entry has no kind and no window, because a file is valid without them. Each call
// parses a fresh value, so one test case cannot leak its changes into the next.
json validFile() {
    return json::parse(R"({"v":1,"updated":"2027-01-01","seasons":[
        {"id":"winter","name":"Winter","palette":{"base":"#5b8fd6"}}]})");
}

TEST(SeasonFile, Validation) {
    struct Case {
        const char *what;
        json change; // merged into the file (null removes), or into its first entry under "entry"
        bool valid;
    };
    auto withEntry = [](json change) { return json{{"entry", std::move(change)}}; };
    // Changes are applied as a JSON merge patch. A null removes the field, so the "missing" rows
    // test absence and not a stored null. Arrays are replaced whole, while objects are merged: the
    // "base missing" row drops base from the palette but leaves the palette itself, now holding
    // deep. The id rows mark the limits at 2 and 24 characters, and the text without a hash has
    // the right length of 7, so only its first character can fail it.
    const Case cases[] = {
        {"as written", json::object(), true},
        {"v 1.0", {{"v", 1.0}}, true},
        {"no updated", {{"updated", nullptr}}, true},
        {"no seasons at all", {{"seasons", json::array()}}, true},
        {"unknown fields", {{"extra", 5}}, true},
        {"v missing", {{"v", nullptr}}, false},
        {"v text", {{"v", "1"}}, false},
        {"v 2", {{"v", 2}}, false},
        {"seasons missing", {{"seasons", nullptr}}, false},
        {"seasons an object", {{"seasons", json::object()}}, false},
        {"entry not an object", {{"seasons", json::array({"winter"})}}, false},
        {"id of 2", withEntry({{"id", "ab"}}), true},
        {"id of 24", withEntry({{"id", "abcdefghijklmnopqrstuvwx"}}), true},
        {"id with digits and hyphens", withEntry({{"id", "eid-2027"}}), true},
        {"id of 1", withEntry({{"id", "a"}}), false},
        {"id of 25", withEntry({{"id", "abcdefghijklmnopqrstuvwxy"}}), false},
        {"id in capitals", withEntry({{"id", "Winter"}}), false},
        {"id with underscore", withEntry({{"id", "new_year"}}), false},
        {"id a number", withEntry({{"id", 12}}), false},
        {"id missing", withEntry({{"id", nullptr}}), false},
        {"name missing", withEntry({{"name", nullptr}}), false},
        {"name a number", withEntry({{"name", 3}}), false},
        {"palette missing", withEntry({{"palette", nullptr}}), false},
        {"palette a text", withEntry({{"palette", "#5b8fd6"}}), false},
        {"base missing", withEntry({{"palette", {{"base", nullptr}, {"deep", "#000000"}}}}), false},
        {"base in capitals", withEntry({{"palette", {{"base", "#5B8FD6"}}}}), true},
        {"base short", withEntry({{"palette", {{"base", "#5b8fd"}}}}), false},
        {"base long", withEntry({{"palette", {{"base", "#5b8fd6f"}}}}), false},
        {"base not hex", withEntry({{"palette", {{"base", "#5b8fdg"}}}}), false},
        {"base without hash", withEntry({{"palette", {{"base", "55b8fd6"}}}}), false},
        {"other fields of any type", withEntry({{"kind", 1}, {"from", true}, {"dates", "x"}}), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        json file = validFile();
        // An entry change goes into the first season directly, because a merge patch cannot reach
        // a single element of an array.
        if (c.change.contains("entry")) file["seasons"][0].merge_patch(c.change["entry"]);
        else file.merge_patch(c.change);
        EXPECT_EQ(isValidSeasonFile(file), c.valid) << file.dump();
    }
    // A top-level value that is not an object must be refused, not raise an error.
    for (json other : {json(nullptr), json::array(), json("text"), json(1)}) EXPECT_FALSE(isValidSeasonFile(other));
}

TEST(SeasonFile, FieldsOfTheWrongTypeCountAsMissing) {
    json value = validFile();
    // Each entry passes validation yet holds fields that cannot be read. A numeric from leaves the
    // first without a window. The text under dates is ignored in the second, so its from and to
    // apply. Of the three date items in the last, one is too short and one holds numbers, which
    // leaves one pair.
    value["seasons"] = json::parse(R"([
        {"id":"ab","name":"A","kind":"base","from":301,"to":"05-31","palette":{"base":"#123456"}},
        {"id":"cd","name":"C","kind":"base","from":"01-01","to":"12-31","dates":"2027-01-01",
         "palette":{"base":"#123456","deep":7}},
        {"id":"ef","name":"E","kind":"event","dates":[["2027-01-01"],[1,2],["2027-06-01","2027-06-02"]],
         "palette":{"base":"#123456"}}])");
    ASSERT_TRUE(isValidSeasonFile(value));
    SeasonFile file = seasonFileFromJson(value);
    EXPECT_EQ(seasonWindow(file.seasons[0], "2027-04-01"), std::nullopt);
    EXPECT_FALSE(file.seasons[1].hasDates);
    EXPECT_TRUE(seasonWindow(file.seasons[1], "2027-04-01"));
    EXPECT_EQ(file.seasons[1].palette.deep, "");
    EXPECT_TRUE(file.seasons[2].hasDates);
    EXPECT_EQ(file.seasons[2].dates.size(), 1u);
    // Writing goes back to the raw fields, so values the parser skipped, such as the numeric from,
    // are not lost on a save.
    EXPECT_EQ(seasonFileJson(file)["seasons"], value["seasons"]); // kept as written
}

TEST(SeasonFile, StoredCopyIsUsedWhenValidAndNotOlder) {
    auto stored = [](const char *updated) {
        json file = validFile();
        if (updated) file["updated"] = updated;
        else file.erase("updated");
        return file.dump();
    };
    // The built-in file also begins with an entry called winter, so the id alone proves nothing;
    // the count of 1 against the built-in 9 tells the two apart.
    auto usesStored = [](const std::optional<std::string> &text) {
        SeasonFile chosen = chooseSeasonFile(text);
        return chosen.seasons.size() == 1 && chosen.seasons[0].id == "winter";
    };
    EXPECT_TRUE(usesStored(stored("2026-11-28"))); // the same edition as the built-in one
    EXPECT_TRUE(usesStored(stored("2027-01-01")));
    EXPECT_EQ(chooseSeasonFile(stored("2027-01-01")).updated, "2027-01-01");
    // The built-in edition is dated 2026-11-28. A tie goes to the stored copy, and one day less is
    // enough to lose.
    EXPECT_FALSE(usesStored(stored("2026-11-27")));
    // Validation accepts a file without updated, but here it cannot show that it is new enough, so
    // the built-in file is used. A number in that field has the same effect, even one that reads
    // like a later date.
    EXPECT_FALSE(usesStored(stored(nullptr)));
    json numberDate = validFile();
    numberDate["updated"] = 20270101;
    EXPECT_FALSE(usesStored(numberDate.dump()));
    json otherVersion = validFile();
    otherVersion["v"] = 2;
    EXPECT_FALSE(usesStored(otherVersion.dump()));
    // Text that does not parse and JSON that is not a valid file both lead quietly to the built-in
    // calendar.
    for (const char *text : {"", "{", "null", "[]", "{\"v\":1}", "not json at all"}) EXPECT_FALSE(usesStored(text));
    EXPECT_FALSE(usesStored(std::nullopt));
    EXPECT_EQ(chooseSeasonFile(std::nullopt).seasons.size(), 9u);
    EXPECT_EQ(chooseSeasonFile("{").seasons.size(), 9u);
}

TEST(SeasonFile, ADamagedStoredCopyIsKeptAndWhatParsesIsUsed) {
    glintara::FakeStorage storage;
    EXPECT_EQ(loadSeasonFile(storage).updated, "2026-11-28"); // nothing stored: the built-in file

    std::string text = validFile().dump();
    // The note goes in just before the closing brace. Its escape is half of a surrogate pair,
    // which is not a valid character, so a strict parse refuses the text although the season data
    // around it is whole.
    text.insert(text.size() - 1, ",\"note\":\"\\ud800\"");
    storage.values["nimbra.seasons"] = text;
    SeasonFile file = loadSeasonFile(storage);
    EXPECT_EQ(file.updated, "2027-01-01");
    ASSERT_EQ(file.seasons.size(), 1u);
    // The text is kept byte for byte under a second key, so what was stored can still be looked at
    // after a repaired reading is used.
    EXPECT_EQ(storage.values["nimbra.seasons.bad"], text);

    // Cut off inside the seasons: nothing valid is left, and the copy is still made.
    storage.values["nimbra.seasons"] = R"({"v":1,"updated":"2099-01-01","seasons":[{"id":"winter")";
    // The late updated date does not help: the entry was cut off before its name and palette, so
    // it cannot pass validation.
    EXPECT_EQ(loadSeasonFile(storage).updated, "2026-11-28");
    // The second damaged text has replaced the first one under this key, so it holds the latest
    // copy and not a history.
    EXPECT_EQ(storage.values["nimbra.seasons.bad"], storage.values["nimbra.seasons"]);
}

} // namespace
} // namespace nimbra
