// The SQLite store on a real file: what the HTTP tests cannot reach.
#include "service/sqlite_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

namespace fs = std::filesystem;

SyncCall call(const std::string &keyHash, std::int64_t delta, std::int64_t seq) {
    SyncCall c;
    c.keyHash = keyHash;
    c.device = "aaaaaaaaaaaa";
    c.game = "glintara";
    c.delta = delta;
    c.seq = seq;
    c.sent.inv = {"fx-snow"};
    return c;
}

void execOn(const fs::path &file, const char *sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store on a fresh file in a folder of its own, removed after the test.
struct SqliteStore : ::testing::Test {
    fs::path folder, file;
    std::unique_ptr<Store> store;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glintara-sqlite-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "service.db";
        std::string error;
        store = openSqliteStore(file.string(), error);
        ASSERT_TRUE(store) << error;
    }
    void TearDown() override {
        store.reset(); // its writer ends before its file goes
        fs::remove_all(folder);
    }
};

// Syncs that arrive together share one commit; one that fails there, after part of it was
// written, must take nothing of the others with it and leave no trace of its own.
TEST_F(SqliteStore, AFailingSyncInABatchChangesNothingAndLeavesTheOthers) {
    ASSERT_EQ(store->sync(call("broken", 5, 1)).status, SyncStatus::Ok);
    // Its device row cannot be written, so its next syncs fail after the account row was.
    execOn(file, "CREATE TRIGGER refuse BEFORE UPDATE ON devices WHEN NEW.key_hash = 'broken' "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    std::vector<std::future<SyncAnswer>> answers;
    for (int i = 0; i < 16; ++i) {
        std::string key = i % 2 ? "broken" : std::string("fine-").append(std::to_string(i));
        answers.push_back(std::async(std::launch::async, [&, key] { return store->sync(call(key, 7, 2)); }));
    }
    for (int i = 0; i < 16; ++i) {
        SyncAnswer answer = answers[i].get();
        if (i % 2) {
            EXPECT_EQ(answer.status, SyncStatus::Failed);
        } else {
            ASSERT_EQ(answer.status, SyncStatus::Ok);
            EXPECT_EQ(answer.account.gems, 7);
        }
    }
    // The failed syncs left the account as it was: a retry of its first sync adds nothing.
    execOn(file, "DROP TRIGGER refuse");
    SyncAnswer retry = store->sync(call("broken", 5, 1));
    ASSERT_EQ(retry.status, SyncStatus::Ok);
    EXPECT_EQ(retry.account.gems, 5);
}

// A hello is taken without a wait while the writer's queue is short. At the queue's cap the
// store says it would wait, counting nothing, and hello() waits its turn: each counted once.
TEST_F(SqliteStore, HellosPastTheQueueCapWaitTheirTurnAndAreEachCountedOnce) {
    // Another connection holds the write lock, so the writer stalls on its first batch.
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    ASSERT_EQ(store->helloAtOnce("2026-06-01", "glintara", "web", false), true);
    while (store->queued() > 0) std::this_thread::yield(); // the writer took it and waits for the lock
    int taken = 1;
    while (taken < 100'000 && store->helloAtOnce("2026-06-01", "glintara", "web", false)) ++taken;
    ASSERT_LT(taken, 100'000) << "the queue has no cap";
    std::future<bool> waited = std::async(std::launch::async, [&] {
        return store->hello("2026-06-01", "glintara", "web", false);
    });
    EXPECT_EQ(waited.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout) << "it did not wait";
    EXPECT_FALSE(store->helloAtOnce("2026-06-01", "glintara", "web", true).has_value());

    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(waited.get());
    std::optional<nlohmann::json> stats = store->stats();
    ASSERT_TRUE(stats);
    EXPECT_EQ(*stats, nlohmann::json::parse(R"([{"day": "2026-06-01", "game": "glintara", "platform": "web",
                                                 "first": false, "count": )" + std::to_string(taken + 1) + "}]"));
}

} // namespace
} // namespace glintara::service
