// The real service over HTTP on 127.0.0.1, once per backend (see service_fixture.h).
#include <ctime>
#include <fstream>
#include <iterator>

#include "meta/json_text.h"
#include "meta/season_file.h"
#include "tests/service/pg_server.h"
#include "tests/service/service_fixture.h"

namespace glintara::service {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

using ServiceHttp = ServiceTest;

const char *const kKey = "nk_0123456789abcdefghjk";
const char *const kOtherKey = "nk_zzzzzzzzzzzzzzzzzzzz";

// The tests vary player, device and seq, because the service counts a request by all three: the
// seq belongs to one device of one account.
json syncBody(const std::string &player, const std::string &device, std::int64_t delta, std::int64_t seq,
              bool join = false) {
    return {{"game", "glintara"},        {"delta", delta},          {"seq", seq},   {"inv", json::array()},
            {"seasons", json::object()}, {"daily", json::object()}, {"join", join}, {"player", player},
            {"device", device}};
}

// For requests that must succeed. It uses EXPECT because ASSERT works only in functions returning
// void, and returns null JSON when no reply came, so the caller goes on without touching a missing
// result.
json answerOf(const httplib::Result &res) {
    EXPECT_TRUE(res);
    if (!res) return json();
    EXPECT_EQ(res->status, 200) << res->body;
    return nimbra::parseJsonText(res->body);
}

// -1 marks an answer without a whole number of gems, and cannot be taken for a balance, which does
// not go below 0.
std::int64_t gemsOf(const httplib::Result &res) {
    json answer = answerOf(res);
    return answer.is_object() && answer["gems"].is_number_integer() ? answer["gems"].get<std::int64_t>() : -1;
}

void writeFile(const fs::path &path, const std::string &text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The day in UTC, to match the day in the stats rows whatever time zone the test machine is set
// to.
std::string utcToday() {
    std::time_t now = std::time(nullptr);
    std::tm day{};
    gmtime_r(&now, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

TEST_P(ServiceHttp, GemsFromSeveralDevicesAddUpOnceEachAndNeverGoBelowZero) {
    start();
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 30, 1))), 30);
    // The answer was lost: the same request again adds nothing.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 30, 1))), 30);
    // Lost again, and 10 gems were won meanwhile: the retry carries 40, and only the 10 are new.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 40, 1))), 40);
    // A second device joins with what it had.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "bbbbbbbbbbbb", 5, 1, true))), 45);
    // 45 - 15 = 30: the spend is taken from what both devices brought together, not from this
    // device's own 40.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", -15, 2))), 30);
    // A request overtaken by a later one of the same device changes nothing and says so, with the
    // seq the device must go past: its gems go again with the next sync.
    httplib::Result overtaken = postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 99, 1));
    ASSERT_TRUE(overtaken);
    EXPECT_EQ(overtaken->status, 409);
    // The highest seq taken from this device is 2, from the spend above, so its next request has
    // to use 3, as it does below.
    EXPECT_EQ(nimbra::parseJsonText(overtaken->body)["seq"], 2) << overtaken->body;
    EXPECT_TRUE(nimbra::parseJsonText(overtaken->body)["error"].is_string());
    // 30 - 1000 stops at 0.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "bbbbbbbbbbbb", -1000, 2))), 0);
    // What could not be paid is not kept as a debt: the next 7 gems give 7, not -963.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 7, 3))), 7);
    // Another key is another account.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kOtherKey, "aaaaaaaaaaaa", 3, 1))), 3);
}

// A retry counts as if its seq had asked its new delta from the start, even after the clamp at 0.
TEST_P(ServiceHttp, ARetryOfAClampedSpendGivesBackOnlyWhatItNoLongerAsks) {
    start();
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 50, 1))), 50);
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", -100, 2))), 0);
    // Seq 2 now asks for 0 where it had asked for -100. Counted from the 50 held before it, that
    // is 50; adding the difference of 100 to the clamped 0 would wrongly give 100.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 0, 2))), 50);
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 0, 2))), 50);
    // Again from the 50 before seq 2: 50 - 30 = 20, whatever the earlier tries of this seq had
    // asked.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", -30, 2))), 20);
}

TEST_P(ServiceHttp, HoldingsMergeIntoTheAccount) {
    start();
    json first = syncBody(kKey, "aaaaaaaaaaaa", 0, 1);
    first["inv"] = {"board-frost", "fx-snow"};
    first["seasons"] = {{"winter-2026", {{"pts", 40}, {"free", {0, 1}}, {"prem", json::array()}}}};
    first["daily"] = {{"last", "2026-12-10"}, {"step", 3}, {"total", 10}};
    answerOf(postJson("/api/sync", first));

    // A second device with holdings that partly overlap the first one's, so that the answer shows
    // how each kind is merged.
    json second = syncBody(kKey, "bbbbbbbbbbbb", 0, 1, true);
    second["inv"] = {"fx-leaf", "board-frost"};
    second["seasons"] = {{"winter-2026", {{"pts", 25}, {"free", {2}}, {"prem", {0}}}},
                         {"spring-2027", {{"pts", 5}, {"free", json::array()}, {"prem", json::array()}}}};
    second["daily"] = {{"last", "2026-12-09"}, {"step", 6}, {"total", 30}};
    json answer = answerOf(postJson("/api/sync", second));
    // The items held keep their order, the new one goes to the end, and board-frost, which both
    // devices have, appears once.
    EXPECT_EQ(answer["inv"], json({"board-frost", "fx-snow", "fx-leaf"}));
    // Points take the larger value, 40 and not 40 + 25, since both devices may be counting the
    // same play. The claimed steps are joined: 0 and 1 with 2.
    EXPECT_EQ(answer["seasons"]["winter-2026"], json({{"pts", 40}, {"free", {0, 1, 2}}, {"prem", {0}}}));
    EXPECT_EQ(answer["seasons"]["spring-2027"]["pts"], 5);
    // The daily record is taken whole from the side with the later day, so the step 6 and total 30
    // of December 9 lose to December 10 although they are larger.
    EXPECT_EQ(answer["daily"], json({{"last", "2026-12-10"}, {"step", 3}, {"total", 10}}));

    // A new seq makes this a request of its own and not a retry. Its day is the latest, so the
    // record replaces the held one as a whole.
    second["seq"] = 2;
    second["daily"] = {{"last", "2026-12-11"}, {"step", 4}, {"total", 11}};
    EXPECT_EQ(answerOf(postJson("/api/sync", second))["daily"], second["daily"]);
}

TEST_P(ServiceHttp, JoiningAnUnknownKeyIs404AndWritesNothing) {
    start();
    // Asked twice, because a refusal that had still created the account would let the second join
    // through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto res = postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 7, 1, true));
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404);
        EXPECT_EQ(nimbra::parseJsonText(res->body)["error"], "unknown key");
    }
    // The first plain sync creates the account, with none of the refused join's gems.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 0, 1))), 0);
    // The same kind of join now succeeds, as the plain sync has made the account; its 7 gems are
    // added to 0.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "bbbbbbbbbbbb", 7, 1, true))), 7);
}

TEST_P(ServiceHttp, AnsweredSyncsAndTheirOnceOnlyRowsOutliveARestartAndAKill) {
    start();
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 30, 1))), 30);
    restart();
    // Still 30 and not 60: the last seq of the device is in the store and not just in the memory
    // of the process that ended.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 30, 1))), 30);
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 12, 2))), 42);
    // SIGKILL leaves the service no time to write anything, so the sync answered just before must
    // already be in the store. The retry after it gives 42; a lost seq would give 54.
    service->kill();
    restart();
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 12, 2))), 42);
}

// A row the service would not have written (a bad restore, an edit by hand) fails the syncs of its
// account on every backend and is left as it is: read as empty and written back, it would lose
// what the player holds.
TEST_P(ServiceHttp, ADamagedAccountRowFailsItsSyncsAndIsLeftAsItIs) {
    start();
    json first = syncBody(kKey, "aaaaaaaaaaaa", 30, 1);
    first["inv"] = {"fx-snow"};
    first["seasons"] = {{"winter-2026", {{"pts", 40}, {"free", {0}}, {"prem", json::array()}}}};
    first["daily"] = {{"last", "2026-12-10"}, {"step", 3}, {"total", 10}};
    const json held = answerOf(postJson("/api/sync", first));
    const std::string table = GetParam().accounts;
    // Each value is valid JSON of the wrong shape for its column: an object for the list of items,
    // a number for a season, a list for the daily record. Parsing alone would not notice them.
    const std::pair<const char *, const char *> damages[] = {
        {"inv", R"({"fx-snow": true})"}, {"seasons", R"({"winter-2026": 40})"}, {"daily", R"(["2026-12-10"])"}};
    std::int64_t seq = 1;
    for (const auto &[column, damage] : damages) {
        SCOPED_TRACE(column);
        const std::string select = std::string("SELECT ") + column + " FROM " + table;
        // The select has no condition, because the test has made just one account.
        const std::string sound = query(select);
        query("UPDATE " + table + " SET " + column + " = '" + damage + "'");
        // Read back instead of using the text written, as a database may give JSON back in a form
        // of its own.
        const std::string damaged = query(select);
        // The seq runs 2, 3, 4 over the three columns, so each sync is new to the device; the
        // repaired row then gets the very same request again.
        json next = syncBody(kKey, "aaaaaaaaaaaa", 5, ++seq);
        auto res = postJson("/api/sync", next);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 500);
        EXPECT_EQ(nimbra::parseJsonText(res->body)["error"], "sync failed; try again");
        EXPECT_EQ(query(select), damaged);

        // Repaired, the same sync goes through and adds its gems once: the failed one wrote nothing.
        query("UPDATE " + table + " SET " + column + " = '" + sound + "'");
        json answer = answerOf(postJson("/api/sync", next));
        // 35, 40 and 45 in turn: 5 gems for each column, and none from the syncs that failed.
        EXPECT_EQ(answer["gems"], 30 + 5 * (seq - 1));
        for (const char *part : {"inv", "seasons", "daily"}) EXPECT_EQ(answer[part], held[part]) << part;
    }
}

TEST_P(ServiceHttp, BadSyncBodiesGet400WithAReason) {
    start();
    const json good = syncBody(kKey, "aaaaaaaaaaaa", 1, 1);
    // Changes a single field of a body that is otherwise accepted, so a refusal can only be due to
    // that field.
    auto with = [&](const char *field, json value) {
        json body = good;
        body[field] = std::move(value);
        return body.dump();
    };
    // Where there is a limit on size, the case goes one past it: a delta of 1,000,000,001 and
    // 10,001 items.
    const std::pair<const char *, std::string> cases[] = {
        {"not JSON", "{\"game\": "},
        {"not an object", "[1, 2]"},
        {"delta as text", with("delta", "5")},
        {"delta beyond a billion", with("delta", 1'000'000'001)},
        {"seq 0", with("seq", 0)},
        {"unknown key form", with("player", "nk_0123")},
        {"device of capitals", with("device", "AAAAAAAAAAAA")},
        {"game with a space", with("game", "glin tara")},
        {"item id outside its alphabet", with("inv", {"Board"})},
        {"too many items", with("inv", json(std::vector<std::string>(10'001, "x")))},
        {"join as text", with("join", "yes")},
        {"season points negative", with("seasons", {{"winter-2026", {{"pts", -1}}}})},
    };
    for (const auto &[name, body] : cases) {
        SCOPED_TRACE(name);
        auto res = post("/api/sync", body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << res->body;
        json error = nimbra::parseJsonText(res->body);
        EXPECT_TRUE(error.is_object() && error["error"].is_string() && !error["error"].empty());
    }
    json seasons = json::object();
    // s0 to s500 are 501 different names. They must differ, since equal keys in an object would
    // fold into one season.
    for (int i = 0; i < 501; ++i) seasons[std::string("s").append(std::to_string(i))] = json::object();
    auto res = post("/api/sync", with("seasons", seasons), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    // None of them wrote anything: the first valid sync starts from nothing.
    EXPECT_EQ(gemsOf(postJson("/api/sync", good)), 1);
}

TEST_P(ServiceHttp, BodiesOver64KBGet413) {
    start();
    json body = syncBody(kKey, "aaaaaaaaaaaa", 1, 1);
    // The padding alone is 64 KB, so the other fields bring the body over the limit.
    body["pad"] = std::string(64 * 1024, 'x');
    auto res = post("/api/sync", body.dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    // One byte over the limit, on another path and with another content type, so the limit is not
    // tied to the sync.
    res = post("/api/hello", std::string(64 * 1024 + 1, ' '), "text/plain");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
}

TEST_P(ServiceHttp, JoinsFromOneAddressAreLimitedPerMinute) {
    start();
    int refused = 0, answered = 0;
    for (int i = 0; i < 25; ++i) {
        auto res = postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 0, 1, true));
        ASSERT_TRUE(res);
        if (res->status == 429) {
            ++refused;
            EXPECT_EQ(nimbra::parseJsonText(res->body)["error"], "too many joins; try again in a minute");
        } else {
            ++answered;
        }
    }
    // The key is unknown, so the joins that get through are refused as such, and they count all
    // the same: it is guessing keys that the limit slows down. Of 25, 20 get through and 5 do not.
    EXPECT_EQ(answered, 20);
    EXPECT_EQ(refused, 5);
    // Plain syncs are not joins and go on.
    EXPECT_EQ(gemsOf(postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 4, 1))), 4);
}

TEST_P(ServiceHttp, BehindABalancerJoinsAreLimitedPerForwardedAddress) {
    start({"--forwarded-for"});
    auto join = [&](const std::string &forwarded) {
        auto res = service->client().Post("/api/sync", {{"X-Forwarded-For", forwarded}},
                                          syncBody(kKey, "aaaaaaaaaaaa", 0, 1, true).dump(), "application/json");
        return res ? res->status : 0;
    };
    for (int i = 0; i < 20; ++i) EXPECT_EQ(join("203.0.113.7, 10.0.0.1"), 404);
    EXPECT_EQ(join("203.0.113.8, 10.0.0.1"), 429); // the client wrote the first entry; the balancer the last
    // The balancer may add a line of its own below the client's: the lines read as one list.
    auto twoLines =
        service->client().Post("/api/sync", {{"X-Forwarded-For", "203.0.113.9"}, {"X-Forwarded-For", "10.0.0.1"}},
                               syncBody(kKey, "aaaaaaaaaaaa", 0, 1, true).dump(), "application/json");
    ASSERT_TRUE(twoLines);
    EXPECT_EQ(twoLines->status, 429);
    // Another last entry has a count of its own, so this join is looked up again, though all the
    // requests come from the same real address.
    EXPECT_EQ(join("10.0.0.2"), 404);
}

TEST_P(ServiceHttp, HellosAreCountedPerDayGamePlatformAndFirstAndOnlyTheOperatorReadsThem) {
    // The file ends in a newline, as editors leave it, while the header below carries the token
    // without it; both must match.
    writeFile(dir / "token", "s3cret-token\n");
    start({"--stats-token-file", (dir / "token").string()});
    for (const char *hello : {R"({"g":"glintara","p":"web","n":1})", R"({"g":"glintara","p":"web","n":1})",
                              R"({"g":"glintara","p":"windows","n":0})"}) {
        auto res = post("/api/hello", hello, "text/plain");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 204);
    }
    // In turn: a platform not known, a capital in the game, a value for n other than 0 or 1, n
    // left out, and text that is not JSON.
    for (const char *bad : {R"({"g":"glintara","p":"ios","n":1})", R"({"g":"Glintara","p":"web","n":1})",
                            R"({"g":"glintara","p":"web","n":2})", R"({"g":"glintara","p":"web"})", "hello"}) {
        SCOPED_TRACE(bad);
        auto res = post("/api/hello", bad, "text/plain");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
    }
    // No header, only the beginning of the token, the token without "Bearer", and the token with
    // one character more: a comparison by prefix in either direction would let one of them in.
    for (const httplib::Headers &wrong : {httplib::Headers{}, httplib::Headers{{"Authorization", "Bearer s3cret"}},
                                          httplib::Headers{{"Authorization", "s3cret-token"}},
                                          httplib::Headers{{"Authorization", "Bearer s3cret-token2"}}}) {
        auto res = get("/api/stats", wrong);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 401);
    }
    auto res = get("/api/stats", {{"Authorization", "Bearer s3cret-token"}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const std::string today = utcToday();
    // The whole list is compared, so a row left by one of the refused hellos would show. The two
    // equal hellos share a row with count 2, and n of 0 is read back as first being false.
    EXPECT_EQ(nimbra::parseJsonText(res->body),
              json({{{"day", today}, {"game", "glintara"}, {"platform", "web"}, {"first", true}, {"count", 2}},
                    {{"day", today}, {"game", "glintara"}, {"platform", "windows"}, {"first", false}, {"count", 1}}}));
}

TEST_P(ServiceHttp, StatsAreNotOfferedWithoutAToken) {
    start();
    // An empty token must not match one that was never set. The answer is 404 and not 401, as
    // without a token the page is not there at all.
    auto res = get("/api/stats", {{"Authorization", "Bearer "}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

TEST_P(ServiceHttp, TheLogHasOneLinePerRequestWithoutKeysBodiesOrQueries) {
    start();
    // The key is in the query as well as in the body, so a log of the full request target would
    // give it away.
    answerOf(postJson("/api/sync?player=nk_0123456789abcdefghjk", syncBody(kKey, "aaaaaaaaaaaa", 5, 1)));
    // Seq 0 is refused, so the log also has a line for a request that failed, where a reason might
    // tempt one to quote the body.
    auto res = postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 5, 0));
    ASSERT_TRUE(res);
    // The log is read after the process has ended, so the lines of both requests are in it.
    service->stop();
    std::ifstream in(dir / "service.log");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("POST /api/sync 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("POST /api/sync 400 "), std::string::npos) << log;
    // Searched without its "nk_", so a key logged with the prefix cut off is found too.
    EXPECT_EQ(log.find("0123456789abcdefghjk"), std::string::npos) << log;
    EXPECT_EQ(log.find("aaaaaaaaaaaa"), std::string::npos) << log;
    EXPECT_EQ(log.find("delta"), std::string::npos) << log;
}

// The desktop build's page has an origin of its own and posts JSON, so the browser asks first.
TEST_P(ServiceHttp, PagesOfOtherOriginsMayCallTheApi) {
    start();
    httplib::Client client = service->client();
    // What a browser sends before a JSON post from another origin; it makes the post only if the
    // answer allows the origin, the method and the header.
    const httplib::Headers preflight = {{"Origin", "glintara://glintara.localhost"},
                                        {"Access-Control-Request-Method", "POST"},
                                        {"Access-Control-Request-Headers", "content-type"}};
    auto res = client.Options("/api/sync", preflight);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 204);
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Methods"), "POST");
    EXPECT_EQ(res->get_header_value("Access-Control-Allow-Headers"), "Content-Type");
    // A good sync, a refused one and a plain file: without the header a browser hides the reply
    // from the page, so a refusal needs it as well for the page to read the reason.
    for (const auto &answer : {postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 1, 1)),
                               postJson("/api/sync", syncBody(kKey, "aaaaaaaaaaaa", 1, 0)), get("/seasons.json")}) {
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "*");
    }
}

// Each backend is an instantiation of its own, so the tests of one store can be picked by the
// prefix in their name.
INSTANTIATE_TEST_SUITE_P(Sqlite, ServiceHttp, ::testing::Values(sqliteBackend()), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, ServiceHttp, ::testing::Values(pgBackend()), backendName);

} // namespace
} // namespace glintara::service
