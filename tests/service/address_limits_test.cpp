// The per-address rates of the real service over HTTP: hellos, and syncs that make an account.
// The requests of one test take far less than the minute an address's budget lasts.
#include <fstream>

#include "meta/json_text.h"
#include "tests/service/pg_server.h"
#include "tests/service/service_fixture.h"

namespace glintara::service {
namespace {

using nlohmann::json;
using AddressLimits = ServiceTest;

// A distinct player key for each number below 32.
std::string playerKey(int n) {
    return "nk_0000000000000000000" + std::string(1, "0123456789abcdefghjkmnpqrstvwxyz"[n]);
}

json syncBody(const std::string &player, bool join = false) {
    return {{"game", "glintara"},
            {"delta", 5},
            {"seq", 1},
            {"inv", json::array()},
            {"seasons", json::object()},
            {"daily", json::object()},
            {"join", join},
            {"player", player},
            {"device", "aaaaaaaaaaaa"}};
}

std::string errorOf(const httplib::Result &res) {
    return res ? nimbra::parseJsonText(res->body).value("error", "") : "";
}

TEST_P(AddressLimits, HellosPastSixtyAMinuteFromOneAddressGet429AndAreNotCounted) {
    std::ofstream(dir / "token") << "t0ken";
    start({"--stats-token-file", (dir / "token").string()});
    const std::string hello = R"({"g":"glintara","p":"web","n":0})";
    for (int i = 0; i < 60; ++i) {
        auto res = post("/api/hello", hello, "text/plain");
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 204) << i;
    }
    auto refused = post("/api/hello", hello, "text/plain");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_EQ(errorOf(refused), "too many hellos from this address; try again in a minute");
    auto stats = get("/api/stats", {{"Authorization", "Bearer t0ken"}});
    ASSERT_TRUE(stats);
    json rows = nimbra::parseJsonText(stats->body);
    ASSERT_EQ(rows.size(), 1u) << stats->body;
    EXPECT_EQ(rows[0]["count"], 60);
}

TEST_P(AddressLimits, PastTenNewAccountsAMinuteFromOneAddressNoneIsMadeButKnownKeysSync) {
    start();
    for (int i = 0; i < 10; ++i) {
        auto res = postJson("/api/sync", syncBody(playerKey(i)));
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << i;
    }
    auto refused = postJson("/api/sync", syncBody(playerKey(10)));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 429);
    EXPECT_EQ(errorOf(refused), "too many new accounts from this address; try again in a minute");
    // Syncs of accounts that exist cost nothing; the refused key has none to join.
    auto known = postJson("/api/sync", syncBody(playerKey(3)));
    ASSERT_TRUE(known);
    EXPECT_EQ(known->status, 200);
    auto join = postJson("/api/sync", syncBody(playerKey(10), true));
    ASSERT_TRUE(join);
    EXPECT_EQ(join->status, 404);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, AddressLimits, ::testing::Values(sqliteBackend()), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, AddressLimits, ::testing::Values(pgBackend()), backendName);

} // namespace
} // namespace glintara::service
