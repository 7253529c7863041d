/*
 * Checks the PostgreSQL store on a real server: syncs and hellos from several threads and stores,
 * repeated and joining syncs, simultaneous starts, ended sessions and an unreachable server.
 * open() makes a store and call() a request, so each expected balance follows from the deltas
 * sent. The tests that reach the server take a fresh database each, so they can reuse short keys
 * such as "k" without meeting another test's accounts.
 */
#include "service/pg_store.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "tests/service/pg_server.h"

namespace glintara::service {
namespace {

// Reports a failed open but still returns the null pointer, since ASSERT_TRUE cannot be used in a
// function that returns a value; callers assert the store before using it.
std::unique_ptr<Store> open(const std::string &uri) {
    std::string error;
    std::unique_ptr<Store> store = openPgStore(uri, error);
    EXPECT_TRUE(store) << error;
    return store;
}

SyncCall call(const std::string &key, const std::string &device, std::int64_t seq, std::int64_t delta) {
    SyncCall sync;
    sync.keyHash = key;
    sync.device = device;
    sync.game = "glintara";
    sync.seq = seq;
    sync.delta = delta;
    return sync;
}

// Ends every session of the service on the server, as a restart or a network cut would.
void endSessions(const std::string &uri) {
    // This session leaves itself out by pg_backend_pid(), or it would end its own query. The
    // filter on the current database spares sessions on the shared server's other databases.
    PGconn *admin = PQconnectdb(uri.c_str());
    PQclear(PQexec(admin, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                          "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
    PQfinish(admin);
}

TEST(PgStore, ConcurrentSyncsOfOneKeyFromSeveralProcessesAddUp) {
    std::string uri = PgServer::shared().freshDatabase();
    // Two stores stand for two service processes behind a load balancer.
    std::unique_ptr<Store> stores[] = {open(uri), open(uri)};
    ASSERT_TRUE(stores[0] && stores[1]);
    constexpr int kDevices = 4, kSyncs = 30;
    std::vector<std::thread> devices;
    for (int d = 0; d < kDevices; ++d) {
        devices.emplace_back([&, d] {
            Store &store = *stores[d % 2];
            for (int seq = 1; seq <= kSyncs; ++seq) {
                // The deltas run 2, 3, 4, 5, 1 and start again: 15 for five syncs, 90 for a
                // device's 30, 360 for the four devices. One lost or doubled sync would change the
                // total.
                SyncCall sync = call("k1", "dev" + std::to_string(d), seq, seq % 5 + 1);
                sync.sent.inv = {"item" + std::to_string(d)};
                // Each sync sends just its own seq in the free set, so finding 30 entries at the
                // end means all 30 were merged, while pts ends at 30, the highest value sent, and
                // not at a sum.
                sync.sent.seasons["s" + std::to_string(d)] = {seq, {seq}, {}};
                EXPECT_EQ(store.sync(sync).status, SyncStatus::Ok);
            }
        });
    }
    for (std::thread &device : devices) device.join();

    std::int64_t perDevice = 0;
    for (int seq = 1; seq <= kSyncs; ++seq) perDevice += seq % 5 + 1;
    SyncAnswer total = stores[0]->sync(call("k1", "reader", 1, 0));
    ASSERT_EQ(total.status, SyncStatus::Ok);
    EXPECT_EQ(total.account.gems, kDevices * perDevice);
    for (int d = 0; d < kDevices; ++d) {
        std::string item = "item" + std::to_string(d), season = "s" + std::to_string(d);
        const nimbra::Holdings &held = total.account.holdings;
        EXPECT_NE(std::find(held.inv.begin(), held.inv.end(), item), held.inv.end());
        EXPECT_EQ(held.seasons.at(season).pts, kSyncs);
        EXPECT_EQ(held.seasons.at(season).free.size(), std::size_t(kSyncs));
    }
}

TEST(PgStore, KeepsEachSeqOnceAndWritesNothingForAnUnknownJoin) {
    std::unique_ptr<Store> store = open(PgServer::shared().freshDatabase());
    ASSERT_TRUE(store);
    SyncCall join = call("nobody", "d1", 1, 25);
    join.join = true;
    EXPECT_EQ(store->sync(join).status, SyncStatus::UnknownKey);

    // A repeated seq counts by its difference from the delta already kept: 30 again adds 0, and 35
    // adds 35 - 30 = 5.
    EXPECT_EQ(store->sync(call("k", "d1", 1, 30)).account.gems, 30);
    EXPECT_EQ(store->sync(call("k", "d1", 1, 30)).account.gems, 30); // the answer was lost
    EXPECT_EQ(store->sync(call("k", "d1", 1, 35)).account.gems, 35); // lost, and 5 gained since
    EXPECT_EQ(store->sync(call("k", "d1", 2, -50)).account.gems, 0); // never below 0
    EXPECT_EQ(store->sync(call("k", "d2", 1, 7)).account.gems, 7);
    EXPECT_EQ(store->sync(join).status, SyncStatus::UnknownKey); // still unknown
    join.keyHash = "k";
    // 7 + 25 = 32: the join's gems count in full although its seq 1 is below the 2 that d1 last
    // sent for this account.
    EXPECT_EQ(store->sync(join).account.gems, 32);
}

TEST(PgStore, SeveralProcessesStartingOnAnEmptyDatabaseAllGetTheirTables) {
    std::string uri = PgServer::shared().freshDatabase();
    std::vector<std::unique_ptr<Store>> stores(6);
    // Each thread writes to its own slot of vectors that no longer grow, so no lock is needed.
    std::vector<std::string> errors(stores.size());
    std::vector<std::thread> starts;
    for (std::size_t i = 0; i < stores.size(); ++i) {
        starts.emplace_back([&, i] { stores[i] = openPgStore(uri, errors[i]); });
    }
    for (std::thread &start : starts) start.join();
    for (std::size_t i = 0; i < stores.size(); ++i) {
        ASSERT_TRUE(stores[i]) << errors[i];
        EXPECT_EQ(stores[i]->sync(call("k", "d" + std::to_string(i), 1, 1)).status, SyncStatus::Ok);
    }
}

TEST(PgStore, ReconnectsAfterItsSessionsAreEnded) {
    std::string uri = PgServer::shared().freshDatabase();
    std::unique_ptr<Store> store = open(uri);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->sync(call("k", "d", 1, 10)).status, SyncStatus::Ok);
    endSessions(uri);
    EXPECT_EQ(store->sync(call("k", "d", 2, 5)).account.gems, 15);
    endSessions(uri);
    EXPECT_TRUE(store->hello("2026-01-02", "glintara", "web", true));
    endSessions(uri);
    EXPECT_TRUE(store->stats().has_value());
}

TEST(PgStore, CountsConcurrentHellosFromSeveralProcessesExactly) {
    std::string uri = PgServer::shared().freshDatabase();
    std::unique_ptr<Store> stores[] = {open(uri), open(uri)};
    ASSERT_TRUE(stores[0] && stores[1]);
    std::vector<std::thread> senders;
    for (int t = 0; t < 8; ++t) {
        senders.emplace_back([&, t] {
            Store &store = *stores[t % 2];
            for (int i = 0; i < 40; ++i) {
                // Odd i is web and never a multiple of 4, so each thread sends 20 web hellos with
                // first false; its 20 windows ones split into 10 first and 10 not. Eight threads
                // make 160, 80 and 80.
                EXPECT_TRUE(store.hello("2026-03-01", "glintara", i % 2 ? "web" : "windows", i % 4 == 0));
            }
            if (t == 0) EXPECT_TRUE(store.hello("2026-02-28", "other", "windows", false));
        });
    }
    for (std::thread &sender : senders) sender.join();
    nlohmann::json expected = nlohmann::json::parse(R"([
        {"day": "2026-02-28", "game": "other", "platform": "windows", "first": false, "count": 1},
        {"day": "2026-03-01", "game": "glintara", "platform": "web", "first": false, "count": 160},
        {"day": "2026-03-01", "game": "glintara", "platform": "windows", "first": false, "count": 80},
        {"day": "2026-03-01", "game": "glintara", "platform": "windows", "first": true, "count": 80}])");
    // JSON arrays compare in order, so the rows must also come sorted by day, game, platform and
    // first, with false before true.
    EXPECT_EQ(stores[1]->stats(), expected);
}

TEST(PgStore, RefusesAServerItCannotReachWithOneLine) {
    std::string error;
    // The host decodes to an absolute path, which libpq takes as the folder of a unix socket. Its
    // own messages may hold newlines, which must not reach `error`.
    EXPECT_EQ(openPgStore("postgresql:///none?host=%2Fnonexistent%2Fsocket&connect_timeout=2", error), nullptr);
    EXPECT_NE(error.find("PostgreSQL"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

} // namespace
} // namespace glintara::service
