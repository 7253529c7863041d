// What requests from outside leave in a store, on every backend: new accounts only when the caller
// may make them, and hello counts bounded however many games and days they name.
#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "service/open_store.h"
#include "tests/service/pg_server.h"
#include "tests/service/service_fixture.h"

namespace glintara::service {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs each test once per backend, on a store opened anew for it. Tests use the store directly and
// call reopen() to see what outlasts a restart.
class StoreBounds : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glintara-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // Worked out once and kept, so that reopen() returns to the same database and finds what
        // was written before.
        db_ = databaseOf(GetParam().storeArgs(dir_));
        reopen();
    }
    void TearDown() override {
        // The store must be closed before the folder that may hold its file is removed.
        store.reset();
        fs::remove_all(dir_);
    }
    void reopen() {
        // The old store has to end before the next one opens the same database; assigning alone
        // would destroy it only after the new one was open.
        store.reset();
        std::string error;
        store = openStore(db_, error);
        ASSERT_TRUE(store) << error;
    }
    json stats() {
        std::optional<json> rows = store->stats();
        // ASSERT cannot be used in a function that returns a value. On failure the caller gets a
        // null json, which then fails its comparisons, instead of a read from an empty optional.
        EXPECT_TRUE(rows);
        return rows ? *rows : json();
    }

    std::unique_ptr<Store> store;

private:
    fs::path dir_;
    std::string db_;
};

SyncCall call(const std::string &key, const std::string &device, std::int64_t seq, std::int64_t delta,
              bool mayCreate = true) {
    SyncCall sync;
    sync.keyHash = key;
    sync.device = device;
    sync.game = "glintara";
    sync.seq = seq;
    sync.delta = delta;
    sync.mayCreate = mayCreate;
    return sync;
}

TEST_P(StoreBounds, AnAccountIsMadeOnlyWhenTheCallMayAndTheAnswerSaysWhenItWas) {
    EXPECT_EQ(store->sync(call("k1", "d1", 1, 30, false)).status, SyncStatus::MayNotCreate);
    // This call may create, yet it is still refused: a join needs an account that already exists
    // and does not make one.
    SyncCall join = call("k1", "d1", 1, 30, true);
    join.join = true;
    EXPECT_EQ(store->sync(join).status, SyncStatus::UnknownKey); // a refused sync wrote nothing

    SyncAnswer made = store->sync(call("k1", "d2", 1, 7));
    ASSERT_EQ(made.status, SyncStatus::Ok);
    EXPECT_TRUE(made.created);
    EXPECT_EQ(made.account.gems, 7);
    // Only that one sync made it: not its retry, nor a sync of the account that may not create.
    SyncAnswer retry = store->sync(call("k1", "d2", 1, 7));
    EXPECT_EQ(retry.status, SyncStatus::Ok);
    EXPECT_FALSE(retry.created);
    // The refused call above had used seq 1 of d1 as well. Here the same seq counts in full, so
    // the refusal did not record it: 7 from d2 plus 5 makes 12, with nothing from the retry or the
    // refused 30.
    SyncAnswer kept = store->sync(call("k1", "d1", 1, 5, false));
    EXPECT_EQ(kept.status, SyncStatus::Ok);
    EXPECT_FALSE(kept.created);
    EXPECT_EQ(kept.account.gems, 12);
    EXPECT_FALSE(store->sync(join).created);
}

TEST_P(StoreBounds, OfConcurrentFirstSyncsOfOneKeyExactlyOneMadeTheAccount) {
    constexpr int kDevices = 8;
    std::atomic<int> created = 0, ok = 0;
    std::vector<std::thread> devices;
    for (int d = 0; d < kDevices; ++d) {
        // d is copied because the loop changes it while the thread may still be reading it. Each
        // thread is a device of its own, so seq 1 is a first sync for all of them and none is a
        // retry.
        devices.emplace_back([&, d] {
            SyncAnswer answer = store->sync(call("fresh", "d" + std::to_string(d), 1, 1));
            ok += answer.status == SyncStatus::Ok;
            created += answer.created;
        });
    }
    // The counters are final only once every thread has ended, and a thread still joinable when
    // the vector is destroyed would end the program.
    for (std::thread &device : devices) device.join();
    // Those that lose the race must not fail: they find the account made and sync with it.
    EXPECT_EQ(ok, kDevices);
    EXPECT_EQ(created, 1);
}

// The longest row /api/stats can give: a 64-character game id, a 19-digit count, "android", and
// the comma before it.
constexpr std::size_t kLongestRow = 158;

TEST_P(StoreBounds, HellosOfEverMoreGamesInADayStayWithinTheDaysRows) {
    const char *const platforms[] = {"web", "windows", "android"};
    // Must stay above kHelloGamesPerDay, or no hello would go to the others and the checks below
    // would fail.
    constexpr int kGames = 300;
    for (int i = 0; i < kGames; ++i) {
        std::string game = "game-" + std::to_string(i) + std::string(50, 'x');
        // The remainders by 3 and 2 together give all six pairs of platform and first, so the
        // others get several rows too and their counts have to be added up.
        ASSERT_TRUE(store->hello("2026-05-01", game, platforms[i % 3], i % 2 == 0));
    }
    // game-0 came first and has a row under its own name, so this hello raises the day's total to
    // 301 but not the count of the others. game-299 came after the cap was reached, yet gets its
    // own name on the next day, as the cap starts again with each day.
    ASSERT_TRUE(store->hello("2026-05-01", "game-0" + std::string(50, 'x'), "web", true));   // a game it has
    ASSERT_TRUE(store->hello("2026-05-02", "game-299" + std::string(50, 'x'), "web", true)); // a day of its own

    json rows = stats();
    std::set<std::string> games;
    std::int64_t counted = 0, others = 0;
    for (const json &row : rows) {
        if (row["day"] != "2026-05-01") continue;
        // A set, because one game can have a row for each platform and for first or not.
        games.insert(row["game"].get<std::string>());
        counted += row["count"].get<std::int64_t>();
        if (row["game"] == kOtherGames) others += row["count"].get<std::int64_t>();
    }
    EXPECT_EQ(games.size(), std::size_t(kHelloGamesPerDay + 1));
    EXPECT_TRUE(games.contains(kOtherGames));
    EXPECT_EQ(counted, kGames + 1); // none lost
    EXPECT_EQ(others, kGames - kHelloGamesPerDay);
    EXPECT_EQ(rows.back(), json({{"day", "2026-05-02"},
                                 {"game", "game-299" + std::string(50, 'x')},
                                 {"platform", "web"},
                                 {"first", true},
                                 {"count", 1}}));
    // At most, for each of the two days: every game it names and the others, on each platform,
    // first or not.
    EXPECT_LE(rows.dump().size(), 2 * (kHelloGamesPerDay + 1) * 3 * 2 * kLongestRow);
}

TEST_P(StoreBounds, AnEndedDayIsSummedForGoodAndItsDetailDroppedAfterNinetyDays) {
    // The test moves time on only through the day each hello names. The first two hellos are the
    // same and share a row with count 2, so these five make four rows.
    for (const auto &[day, game, platform, first] :
         {std::tuple{"2026-01-01", "glintara", "web", true}, std::tuple{"2026-01-01", "glintara", "web", true},
          std::tuple{"2026-01-01", "other", "web", true}, std::tuple{"2026-01-01", "glintara", "windows", false},
          std::tuple{"2026-01-02", "glintara", "android", true}}) {
        ASSERT_TRUE(store->hello(day, game, platform, first));
    }
    const json january = stats();
    ASSERT_EQ(january.size(), 4u);
    ASSERT_TRUE(store->hello("2026-03-31", "glintara", "web", false)); // 89 days on: still in detail
    json rows = stats();
    EXPECT_EQ(json(std::vector<json>(rows.begin(), rows.begin() + 4)), january);

    // Now 2026-01-01 is 90 days back and loses its games: the web rows of glintara and other, 2
    // and 1, become one row of 3. Platform and first stay apart. 2026-01-02 is only 89 days back
    // and keeps its detail.
    ASSERT_TRUE(store->hello("2026-04-01", "glintara", "web", false));
    const json summed = json::parse(R"([
        {"day": "2026-01-01", "game": "*", "platform": "web", "first": true, "count": 3},
        {"day": "2026-01-01", "game": "*", "platform": "windows", "first": false, "count": 1},
        {"day": "2026-01-02", "game": "glintara", "platform": "android", "first": true, "count": 1},
        {"day": "2026-03-31", "game": "glintara", "platform": "web", "first": false, "count": 1},
        {"day": "2026-04-01", "game": "glintara", "platform": "web", "first": false, "count": 1}])");
    EXPECT_EQ(stats(), summed);
    reopen(); // the sums are kept, and summing again at the next start changes nothing
    EXPECT_EQ(stats(), summed);
    ASSERT_TRUE(store->hello("2026-04-01", "glintara", "web", false));

    // This is 91 days after 2026-04-01, so every earlier day is now summed. The rows of
    // 2026-01-01, summed before, must come through with the same counts and not be added again.
    ASSERT_TRUE(store->hello("2026-07-01", "glintara", "web", true));
    EXPECT_EQ(stats(), json::parse(R"([
        {"day": "2026-01-01", "game": "*", "platform": "web", "first": true, "count": 3},
        {"day": "2026-01-01", "game": "*", "platform": "windows", "first": false, "count": 1},
        {"day": "2026-01-02", "game": "*", "platform": "android", "first": true, "count": 1},
        {"day": "2026-03-31", "game": "*", "platform": "web", "first": false, "count": 1},
        {"day": "2026-04-01", "game": "*", "platform": "web", "first": false, "count": 2},
        {"day": "2026-07-01", "game": "glintara", "platform": "web", "first": true, "count": 1}])"));
}

// Two suites rather than one with two values, so that a test filter can pick a backend by its
// prefix.
INSTANTIATE_TEST_SUITE_P(Sqlite, StoreBounds, ::testing::Values(sqliteBackend()), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, StoreBounds, ::testing::Values(pgBackend()), backendName);

} // namespace
} // namespace glintara::service
