/*
 * Loads records from many stored texts, good and damaged, and checks both the values in memory and
 * the text written back. Loading lays the readable fields over the defaults and brings numbers
 * into range. After that levelWon, dailyWon, boosterSpent and toggle change the record and write
 * it through the storage given at load, while levelStarted only counts and leaves the writing to
 * the next change. Fixture ties the fake storage, the record and the reported season points
 * together so that the tests can compare them.
 */
#include "game/save/save_record.h"

#include <limits>

#include <gtest/gtest.h>

#include "tests/support/storage_fake.h"

namespace glintara {
namespace {

using nlohmann::json;

constexpr std::string_view kKey = "glintara.save.v1";

// A record loaded from `text` (nothing stored when empty) that counts its season points.
struct Fixture {
    FakeStorage storage;
    std::vector<int> points;
    SaveRecord record;

    // The text has to be in the storage before loading. The record keeps using this fixture's
    // storage and callback, so records copied out of a temporary fixture are only read in these
    // tests, not updated.
    explicit Fixture(std::optional<std::string> text = std::nullopt) {
        if (text) storage.values[std::string(kKey)] = *text;
        record = loadSave(storage, std::string(kKey), [this](int p) { points.push_back(p); });
    }
    // Returns whatever the key holds now, which is still the initial text if nothing has been
    // written. With no value at all, at() throws and the test fails.
    json stored() const { return json::parse(storage.values.at(std::string(kKey))); }
};

void expectDefaults(const SaveRecord &r) {
    EXPECT_EQ(r.v, 1);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.stars, "");
    EXPECT_TRUE(r.best.empty());
    // The same counts as the start values in the engine's booster table.
    EXPECT_EQ(r.boost, (std::map<std::string, int>{{"hammer", 3}, {"shuffle", 2}}));
    EXPECT_EQ(r.daily.last, "");
    EXPECT_EQ(r.daily.streak, 0);
    EXPECT_TRUE(r.settings.sound);
    EXPECT_TRUE(r.settings.music);
    EXPECT_EQ(r.games, 0);
}

TEST(SaveKey, FirstLookKeepsThePlainKey) {
    EXPECT_EQ(saveKey(*withLook(gameConfig(), "jewel")), "glintara.save.v1");
    EXPECT_EQ(saveKey(*withLook(gameConfig(), "zoo")), "glintara.zoo.save.v1");
    EXPECT_EQ(saveKey(*withLook(gameConfig(), "rune")), "glintara.rune.save.v1");
    GameConfig bare = gameConfig();
    // Without any look there is no first one to compare with, and the plain key is used.
    bare.looks.clear();
    EXPECT_EQ(saveKey(bare), "glintara.save.v1");
}

TEST(SaveLoad, AnythingUnusableGivesTheDefaults) {
    // Three kinds of bad input: empty text, text that isn't complete JSON, and valid JSON that
    // isn't an object.
    for (const char *text : {"", "not json", "{\"top\":", "null", "[1,2]", "42", "\"top\""}) {
        SCOPED_TRACE(text);
        expectDefaults(Fixture(text).record);
    }
    expectDefaults(Fixture().record);

    FakeStorage locked;
    // The stored text is good, so a top of 9 would show up if the failed read were not treated as
    // nothing stored.
    locked.values[std::string(kKey)] = R"({"top":9})";
    locked.failRead = true;
    expectDefaults(loadSave(locked, std::string(kKey)));
}

TEST(SaveLoad, MergesStoredFieldsOverTheDefaults) {
    SaveRecord top = Fixture(R"({"top":5})").record;
    EXPECT_EQ(top.top, 5);
    EXPECT_EQ(top.boost, (std::map<std::string, int>{{"hammer", 3}, {"shuffle", 2}}));
    EXPECT_TRUE(top.settings.sound);

    SaveRecord music = Fixture(R"({"settings":{"music":false}})").record;
    EXPECT_TRUE(music.settings.sound);
    EXPECT_FALSE(music.settings.music);

    // Merging goes inside the nested objects: a stored boost with just a hammer keeps the default
    // 2 shuffles instead of losing them.
    SaveRecord partial = Fixture(R"({"boost":{"hammer":7},"daily":{"streak":4}})").record;
    EXPECT_EQ(partial.boost, (std::map<std::string, int>{{"hammer", 7}, {"shuffle", 2}}));
    EXPECT_EQ(partial.daily.streak, 4);
    EXPECT_EQ(partial.daily.last, "");
}

TEST(SaveLoad, MigratesTheOldBoosterFields) {
    // The counts used to lie directly in the record. The 0 matters: it is a real count and must
    // not be taken for a missing one and replaced by 2.
    Fixture old(R"({"top":3,"hammer":1,"shuffle":0})");
    EXPECT_EQ(old.record.top, 3);
    EXPECT_EQ(old.record.boost, (std::map<std::string, int>{{"hammer", 1}, {"shuffle", 0}}));
    old.record.write();
    json written = old.stored();
    EXPECT_EQ(written["hammer"], 1); // the old fields stay
    EXPECT_EQ(written["boost"]["shuffle"], 0);

    // A record that already has `boost` is not migrated again.
    SaveRecord both = Fixture(R"({"hammer":9,"boost":{"hammer":4}})").record;
    EXPECT_EQ(both.boost["hammer"], 4);
}

TEST(SaveLoad, WrongTypesFallBackFieldByField) {
    // Each bad value costs only itself. The 0 for sound isn't a boolean, so it doesn't switch the
    // sound off, and 1.5 games become 0 rather than 1. In best, "x" is no level number and "lots"
    // no score, which leaves level 3 alone.
    SaveRecord r = Fixture(R"({"top":"7","stars":12,"games":1.5,"boost":{"hammer":"x","shuffle":5},
        "settings":{"sound":0},"daily":[],"best":{"3":900,"x":5,"4":"lots"}})")
                       .record;
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.stars, "");
    EXPECT_EQ(r.games, 0);
    EXPECT_EQ(r.boost, (std::map<std::string, int>{{"hammer", 3}, {"shuffle", 5}}));
    EXPECT_TRUE(r.settings.sound);
    EXPECT_EQ(r.best, (std::map<int, int>{{3, 900}}));
    EXPECT_EQ(Fixture(R"({"top":0})").record.top, 1);
}

// One bad byte in a field nobody reads used to send the whole record back to level 1, and the next win
// wrote that over the real progress.
TEST(SaveLoad, ABadByteCostsOnlyItsOwnField) {
    // Both escapes are single halves of a UTF-16 surrogate pair, which a strict JSON parser
    // refuses. One stands at the top level, the other inside daily.
    const std::string damaged =
        R"({"top":40,"stars":"333","games":120,"note":"\ud800","daily":{"streak":6,"x":"\udc00"}})";
    Fixture f(damaged);
    EXPECT_EQ(f.record.top, 40);
    EXPECT_EQ(f.record.stars, "333");
    EXPECT_EQ(f.record.games, 120);
    EXPECT_EQ(f.record.daily.streak, 6);
    // The text is kept as it was read, under the key with ".bad" added, before any write can
    // replace it.
    EXPECT_EQ(f.storage.values["glintara.save.v1.bad"], damaged);

    f.record.levelWon(40, 2, 900);
    EXPECT_EQ(f.stored()["top"], 41);
    // The stars hold one digit per level. Winning level 40 after "333" pads levels 4 to 39 with
    // zeros, 39 digits in all, and puts the 2 in the 40th place.
    EXPECT_EQ(f.stored()["stars"], std::string(39, '0').replace(0, 3, "333") + "2");
    EXPECT_EQ(f.storage.values["glintara.save.v1.bad"], damaged) << "the copy outlives the write";

    // A write cut off by a full disk keeps what came before the cut.
    EXPECT_EQ(Fixture(R"({"top":12,"games":30,"stars":"3)").record.top, 12);
}

TEST(SaveLoad, DeepUnknownFieldsAreDroppedAndTheRecordStillWorks) {
    // 6000 arrays inside one another, placed once at the top level and once inside settings. The
    // fields around them must survive, including the unknown but shallow theme.
    const std::string deep = std::string(6000, '[') + std::string(6000, ']');
    Fixture f(R"({"top":7,"x":)" + deep + R"(,"settings":{"music":false,"y":)" + deep + R"(},"theme":"dark"})");
    EXPECT_EQ(f.record.top, 7);
    EXPECT_FALSE(f.record.settings.music);
    f.record.levelWon(7, 3, 100);
    json written = f.stored();
    EXPECT_EQ(written["top"], 8);
    EXPECT_EQ(written["theme"], "dark");
    EXPECT_FALSE(written.contains("x"));
    EXPECT_FALSE(written["settings"].contains("y"));
    EXPECT_EQ(written["settings"]["music"], false);
}

TEST(SaveLoad, NumbersAreClampedToWhatTheGameCanUse) {
    // Top stays between 1 and 10,000,000, the other numbers between 0 and the largest int.
    // 1099511627776 is 2 to the 40th, whose low 32 bits are zero, so cutting it to an int would
    // give 0 instead of the limit. A hammer count of -3 becomes 0, not the default 3.
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char *stored;
        int top, games, streak, hammer, best;
    } cases[] = {
        {R"({"top":2000000000})", 10'000'000, 0, 0, 3, 0},
        {R"({"top":10000000,"games":2147483647})", 10'000'000, kMax, 0, 3, 0},
        {R"({"top":9999999999999,"games":1099511627776,"daily":{"streak":18446744073709551615}})", 10'000'000, kMax,
         kMax, 3, 0},
        {R"({"top":-4,"games":-2,"daily":{"streak":-1,"best":-9},"boost":{"hammer":-3}})", 1, 0, 0, 0, 0},
        {R"({"boost":{"hammer":99999999999},"daily":{"best":99999999999}})", 1, 0, 0, kMax, kMax},
    };
    for (const Case &c : cases) {
        SaveRecord r = Fixture(c.stored).record;
        EXPECT_EQ(r.top, c.top) << c.stored;
        EXPECT_EQ(r.games, c.games) << c.stored;
        EXPECT_EQ(r.daily.streak, c.streak) << c.stored;
        EXPECT_EQ(r.boost["hammer"], c.hammer) << c.stored;
        EXPECT_EQ(r.daily.best, c.best) << c.stored;
    }
}

TEST(SaveWins, CountsSaturateInsteadOfOverflowing) {
    Fixture f(R"({"top":10,"games":2147483647,"boost":{"hammer":2147483647,"shuffle":2147483647},
                  "daily":{"last":"2025-03-01","streak":2147483647}})");
    f.record.levelStarted();
    // Level 10 earns both boosters, so both full counters are asked to grow. The daily win on the
    // following day does the same to the streak.
    f.record.levelWon(10, 3, 100);
    f.record.dailyWon(100, "2025-03-02");
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(f.record.games, kMax);
    EXPECT_EQ(f.record.boost, (std::map<std::string, int>{{"hammer", kMax}, {"shuffle", kMax}}));
    EXPECT_EQ(f.record.daily.streak, kMax);
    EXPECT_EQ(f.record.top, 11);

    // The top level never passes the last level the game can open.
    Fixture last(R"({"top":10000000})");
    EXPECT_TRUE(last.record.levelWon(10'000'000, 1, 100).empty()) << "nothing opens, so no boosters";
    EXPECT_EQ(last.record.top, 10'000'000);
    // The win before this one padded the stars to 10,000,000 digits. One level further would add a
    // digit, so the unchanged length shows that nothing was recorded.
    last.record.levelWon(10'000'001, 1, 100);
    EXPECT_EQ(last.record.stars.size(), 10'000'000u) << "no level past the last one is recorded";
}

TEST(SaveWrite, CarriesUnknownFieldsAlong) {
    // One unknown field sits in each place that must carry it along: the record itself, daily,
    // settings and boost.
    Fixture f(R"({"top":2,"theme":{"dark":true},"daily":{"note":"x"},"settings":{"volume":3},"boost":{"bomb":1}})");
    f.record.write();
    json written = f.stored();
    EXPECT_EQ(written["theme"], json({{"dark", true}}));
    EXPECT_EQ(written["daily"]["note"], "x");
    EXPECT_EQ(written["settings"]["volume"], 3);
    EXPECT_EQ(written["boost"]["bomb"], 1);
    EXPECT_EQ(written["v"], 1);
    EXPECT_EQ(written["top"], 2);

    // What was written loads back the same.
    SaveRecord again = parseSave(f.storage.values.at(std::string(kKey)));
    // Comparing the two texts takes in the unknown fields as well, which comparing members one by
    // one would miss.
    EXPECT_EQ(saveText(again), saveText(f.record));
}

TEST(SaveWrite, AFailedWriteIsIgnored) {
    Fixture f;
    f.storage.failWrite = true;
    // Level 1 earns no booster, so the empty list is the normal answer. The failed write shows in
    // the empty storage alone, and the win still counts in memory.
    EXPECT_TRUE(f.record.levelWon(1, 3, 500).empty());
    EXPECT_EQ(f.record.top, 2);
    EXPECT_TRUE(f.storage.values.empty());
}

TEST(SaveStars, PadsAndKeepsTheBest) {
    // Winning level 3 with 2 stars pads the unplayed level 2 with a zero, which makes "302". The
    // later wins are no better than what is stored and change nothing.
    Fixture f(R"({"stars":"3","top":3})");
    f.record.levelWon(3, 2, 100);
    EXPECT_EQ(f.record.stars, "302");
    f.record.levelWon(1, 1, 100);
    EXPECT_EQ(f.record.stars, "302");
    f.record.levelWon(2, 0, 100);
    EXPECT_EQ(f.record.stars, "302");
    EXPECT_EQ(f.record.levelStars(1), 3);
    EXPECT_EQ(f.record.levelStars(2), 0);
    EXPECT_EQ(f.record.levelStars(3), 2);
    // Levels beyond the stored digits, and the level number 0, read as no stars.
    EXPECT_EQ(f.record.levelStars(4), 0);
    EXPECT_EQ(f.record.levelStars(0), 0);
    EXPECT_EQ(f.record.totalStars(), 5);
    EXPECT_EQ(f.stored()["stars"], "302");
}

TEST(SaveWins, TopAndBoostersOnlyOnFirstWins) {
    Fixture f(R"({"top":10})");
    // 10 divides by both 5 and 10, so a hammer and a shuffle are earned, and the defaults 3 and 2
    // become 4 and 3.
    EXPECT_EQ(f.record.levelWon(10, 1, 800), (std::vector<std::string_view>{"hammer", "shuffle"}));
    EXPECT_EQ(f.record.top, 11);
    EXPECT_EQ(f.record.boost, (std::map<std::string, int>{{"hammer", 4}, {"shuffle", 3}}));

    // A replay adds no boosters and leaves top alone, but may raise the best score.
    EXPECT_TRUE(f.record.levelWon(10, 3, 700).empty());
    // Level 5 has no result stored, but it lies below the top level and so doesn't count as a
    // first win.
    EXPECT_TRUE(f.record.levelWon(5, 3, 700).empty());
    EXPECT_EQ(f.record.top, 11);
    EXPECT_EQ(f.record.boost["hammer"], 4);
    EXPECT_EQ(f.record.best[10], 800);
    f.record.levelWon(10, 3, 950);
    EXPECT_EQ(f.record.best[10], 950);

    // 5 divides by 5 but not by 10, so just the hammer grows and the stored single shuffle stays.
    Fixture five(R"({"top":5,"boost":{"shuffle":1}})");
    EXPECT_EQ(five.record.levelWon(5, 2, 100), (std::vector<std::string_view>{"hammer"}));
    EXPECT_EQ(five.record.boost, (std::map<std::string, int>{{"hammer", 4}, {"shuffle", 1}}));
    EXPECT_EQ(five.stored()["best"]["5"], 100);
}

TEST(SaveWins, SeasonPointsPerResult) {
    Fixture f(R"({"top":2})");
    f.record.levelWon(2, 3, 100);
    f.record.levelWon(1, 1, 100);
    f.record.levelWon(1, 1, 100); // replays report again
    f.record.dailyWon(100, "2025-03-02");
    // Three stars report 5 points, one star 3, and a daily win 5.
    EXPECT_EQ(f.points, (std::vector<int>{5, 3, 3, 5}));
}

// The streak grows when the last win was on the day before today, stays on the same day, and
// otherwise starts again at 1. A last day that lies in the future counts as a break too, and today
// is stored in its place.
TEST(SaveDaily, StreakAcrossDays) {
    struct Case {
        std::string_view last;
        int streak;
        std::string_view today;
        int expected;
    } cases[] = {
        {"2025-03-01", 4, "2025-03-02", 5}, // consecutive
        {"2025-02-28", 4, "2025-03-01", 5}, // across a month
        {"2024-12-31", 2, "2025-01-01", 3}, // across a year
        {"2025-02-27", 4, "2025-03-02", 1}, // days skipped
        {"2025-03-02", 4, "2025-03-02", 4}, // same day again
        {"", 0, "2025-03-02", 1},           // first ever
        {"2025-03-03", 4, "2025-03-02", 1}, // clock turned back
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.last) + " -> " + std::string(c.today));
        json stored = {{"daily", {{"last", c.last}, {"streak", c.streak}}}};
        Fixture f(stored.dump());
        f.record.dailyWon(100, c.today);
        EXPECT_EQ(f.record.daily.streak, c.expected);
        EXPECT_EQ(f.record.daily.last, c.today);
        EXPECT_EQ(f.stored()["daily"]["streak"], c.expected);
    }
}

TEST(SaveDaily, BestOfTheDay) {
    Fixture f;
    f.record.dailyWon(700, "2025-03-01");
    f.record.dailyWon(900, "2025-03-02");
    // The 700 belongs to the day before, so the new day's score replaces it without being
    // compared.
    EXPECT_EQ(f.record.daily.best, 900);
    f.record.dailyWon(400, "2025-03-02"); // second win that day: only best could change
    EXPECT_EQ(f.record.daily.best, 900);
    EXPECT_EQ(f.record.daily.streak, 2);
    EXPECT_EQ(f.record.daily.bestDay, "2025-03-02");
    f.record.dailyWon(300, "2025-03-03"); // a new day starts from nothing
    EXPECT_EQ(f.record.daily.best, 300);
    EXPECT_EQ(f.record.daily.streak, 3);
}

TEST(SaveUpdates, BoostersSettingsAndStarts) {
    Fixture f(R"({"boost":{"hammer":1,"shuffle":0}})");
    f.record.boosterSpent("hammer");
    // The count is already 0 after the first call. Spending again leaves it there instead of going
    // negative.
    f.record.boosterSpent("hammer");
    f.record.boosterSpent("shuffle");
    EXPECT_EQ(f.record.boost, (std::map<std::string, int>{{"hammer", 0}, {"shuffle", 0}}));
    EXPECT_EQ(f.stored()["boost"]["hammer"], 0);

    f.record.toggle("music");
    EXPECT_FALSE(f.record.settings.music);
    EXPECT_EQ(f.stored()["settings"]["music"], false);
    f.record.toggle("sound");
    f.record.toggle("sound");
    EXPECT_TRUE(f.record.settings.sound);

    // A setting the game doesn't know is ignored without a write, so the count must not move
    // through the toggle and the two starts.
    int writes = f.storage.writes;
    f.record.toggle("volume");
    f.record.levelStarted();
    f.record.levelStarted();
    EXPECT_EQ(f.storage.writes, writes); // a start writes nothing by itself
    EXPECT_EQ(f.record.games, 2);
    // There is no hammer left to spend, yet the call still writes and so carries the two counted
    // starts into the storage.
    f.record.boosterSpent("hammer");
    EXPECT_EQ(f.stored()["games"], 2);
}

} // namespace
} // namespace glintara
