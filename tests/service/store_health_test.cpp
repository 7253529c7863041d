// What the stores tell the health check and the metrics, on a real SQLite file and a real
// PostgreSQL database.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "service/pg_store.h"
#include "service/sqlite_store.h"
#include "tests/service/pg_server.h"

namespace glintara::service {
namespace {

namespace fs = std::filesystem;

// Key, device and delta stay the same in every call, so the seq alone decides whether a sync is a
// retry.
SyncCall call(std::int64_t seq) {
    SyncCall c;
    c.keyHash = "k1";
    c.device = "aaaaaaaaaaaa";
    c.game = "glintara";
    c.delta = 5;
    c.seq = seq;
    return c;
}

using Opener = std::function<std::unique_ptr<Store>(const fs::path &dir, std::string &error)>;

// The parameter pairs a name, which ends up in the test's name, with the function that opens the
// store. SetUp calls that function for each test, so no store is shared between them.
class StoreHealth : public ::testing::TestWithParam<std::pair<std::string, Opener>> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "glintara-health-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        std::string error;
        store = GetParam().second(dir, error);
        ASSERT_TRUE(store) << error;
    }
    void TearDown() override {
        // Closes the store first, since with SQLite its file lies in the folder removed next.
        store.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<Store> store;
};

// Only the same seq again is a retry: a new seq is not, and neither is the first sync.
TEST_P(StoreHealth, ASyncSaysWhenItRepeatsTheDevicesLastSeq) {
    EXPECT_TRUE(store->answers());
    const std::pair<std::int64_t, bool> syncs[] = {{1, false}, {1, true}, {2, false}, {2, true}, {2, true}};
    for (const auto &[seq, retried] : syncs) {
        SyncAnswer answer = store->sync(call(seq));
        ASSERT_EQ(answer.status, SyncStatus::Ok);
        EXPECT_EQ(answer.retried, retried) << seq;
        // Each seq adds its 5 gems once, and the seqs run from 1 without a gap, so the balance is
        // 5 times the seq: 5, 5, 10, 10, 10. A retry gets the same balance back.
        EXPECT_EQ(answer.account.gems, 5 * seq);
    }
    // Each sync has returned its answer by now, so none of them may still be counted as waiting.
    EXPECT_EQ(store->queued(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreHealth,
                         ::testing::Values(std::pair<std::string, Opener>{"sqlite",
                                                                          [](const fs::path &dir, std::string &error) {
                                                                              return openSqliteStore(
                                                                                  (dir / "service.db").string(), error);
                                                                          }},
                                           std::pair<std::string, Opener>{"postgres",
                                                                          [](const fs::path &, std::string &error) {
                                                                              // The folder is not needed here. The database must
                                                                              // not hold k1 yet, or the first sync would neither
                                                                              // count as new nor end at 5 gems.
                                                                              return openPgStore(
                                                                                  PgServer::shared().freshDatabase(),
                                                                                  error);
                                                                          }}),
                         [](const auto &info) { return info.param.first; });

// On Unix a deleted file stays usable through a connection that already has it open, so a query
// that succeeds there proves little. answers() must notice that the file is gone from its path.
TEST(StoreHealthSqlite, AFileDeletedBehindTheServiceNoLongerAnswers) {
    std::string pattern = (fs::temp_directory_path() / "glintara-health-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::string error;
    auto store = openSqliteStore((fs::path(pattern) / "service.db").string(), error);
    ASSERT_TRUE(store) << error;
    EXPECT_TRUE(store->answers());
    fs::remove(fs::path(pattern) / "service.db");
    EXPECT_FALSE(store->answers());
    // Unlike in the fixture, the store is a local variable that would live until the end of the
    // test, so it is closed by hand before its folder goes.
    store.reset();
    fs::remove_all(pattern);
}

} // namespace
} // namespace glintara::service
