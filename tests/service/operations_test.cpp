// What an operator runs the real service by: /healthz, /metrics read by Prometheus' own parser,
// options from the environment, the log lines.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <sstream>

#include "service/schema_steps.h"
#include "tests/service/pg_server.h"
#include "tests/service/prometheus_fixture.h"
#include "tests/service/service_fixture.h"

namespace glintara::service {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const char *const kKey = "nk_0123456789abcdefghjk";

std::string syncBody(std::int64_t delta, std::int64_t seq) {
    return json{{"game", "glintara"},        {"delta", delta},          {"seq", seq},    {"inv", json::array()},
                {"seasons", json::object()}, {"daily", json::object()}, {"join", false}, {"player", kKey},
                {"device", "aaaaaaaaaaaa"}}
        .dump();
}

std::string readText(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Operations : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        std::ofstream(dir / "token") << "t0ken\n";
    }
    httplib::Result metrics(const std::string &token) {
        return get("/metrics",
                   token.empty() ? httplib::Headers{} : httplib::Headers{{"Authorization", "Bearer " + token}});
    }
};

TEST_P(Operations, HealthAndMetricsTellTheOperatorWhatHappenedAndNothingMore) {
    start({"--stats-token-file", (dir / "token").string()});
    auto health = get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, "ok\n");

    EXPECT_EQ(post("/api/sync", syncBody(10, 1), "application/json")->status, 200); // applied
    EXPECT_EQ(post("/api/sync", syncBody(10, 1), "application/json")->status, 200); // its answer lost: retry
    EXPECT_EQ(post("/api/sync", syncBody(10, 3), "application/json")->status, 200); // applied
    EXPECT_EQ(post("/api/sync", syncBody(10, 2), "application/json")->status, 409); // stale
    EXPECT_EQ(post("/api/hello", R"({"g":"glintara","p":"web","n":1})", "application/json")->status, 204);
    // Paths made up by a client land in the fixed routes, whatever their number.
    for (int i = 0; i < 40; ++i) get("/api/made-up-" + std::to_string(i) + "?player=" + kKey);

    EXPECT_EQ(metrics("")->status, 401);
    EXPECT_EQ(metrics("wrong")->status, 401);
    auto scraped = metrics("t0ken");
    ASSERT_TRUE(scraped);
    ASSERT_EQ(scraped->status, 200);
    EXPECT_EQ(scraped->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    std::optional<Scrape> scrape = parseScrape(scraped->body);
    ASSERT_TRUE(scrape);
    const std::pair<std::string, double> expected[] = {
        {"glintara_syncs_total{outcome=applied}", 2},
        {"glintara_syncs_total{outcome=retry}", 1},
        {"glintara_syncs_total{outcome=stale}", 1},
        {"glintara_syncs_total{outcome=unknown_key}", 0},
        {"glintara_syncs_total{outcome=failed}", 0},
        {"glintara_hellos_total", 1},
        {"glintara_store_errors_total", 0},
        {"glintara_schema_version", schemaVersion()},
        {"glintara_http_requests_total{route=sync,status=200}", 3},
        {"glintara_http_requests_total{route=sync,status=409}", 1},
        {"glintara_http_requests_total{route=hello,status=204}", 1},
        {"glintara_http_requests_total{route=other,status=404}", 40},
        {"glintara_http_requests_total{route=metrics,status=401}", 2},
        {"glintara_http_request_duration_seconds_count{route=sync}", 4},
    };
    for (const auto &[sample, value] : expected) {
        ASSERT_TRUE(scrape->values.contains(sample)) << sample << " in\n" << scrape->raw;
        EXPECT_EQ(scrape->values.at(sample), value) << sample;
    }
    EXPECT_EQ(scrape->count("glintara_http_requests_total{route=other"), 1u);
    EXPECT_EQ(scrape->count("glintara_build_info{version="), 1u);
    EXPECT_GE(scrape->values.at("glintara_http_open_connections"), 1);
    EXPECT_EQ(scraped->body.find(kKey), std::string::npos);
    EXPECT_EQ(scraped->body.find("made-up"), std::string::npos);

    // One line a request, each starting with its time; never a key, a query or an address.
    service.reset();
    const std::string log = readText(dir / "service.log");
    EXPECT_EQ(log.find(kKey), std::string::npos);
    EXPECT_EQ(log.find("127.0.0.1"), std::string::npos);
    EXPECT_EQ(log.find('?'), std::string::npos);
    static const std::regex requestLine(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (GET|POST) /\S* \d{3} [0-9.]+ms)");
    std::istringstream lines(log);
    int requests = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("glintara-service")) continue; // start, migration and stop lines
        EXPECT_TRUE(std::regex_match(line, requestLine)) << line;
        ++requests;
    }
    EXPECT_EQ(requests, 49);
    EXPECT_TRUE(log.ends_with("glintara-service: stopped\n")) << log;
}

TEST_P(Operations, WithoutATokenMetricsAreNotThere) {
    start();
    EXPECT_EQ(metrics("")->status, 404);
    EXPECT_EQ(metrics("t0ken")->status, 404);
}

// A variable stands for its flag; a flag given as well wins (the fixture passes --port 0, so a
// variable's port 1 would refuse the start).
TEST_P(Operations, OptionsComeFromTheEnvironmentAndAFlagWins) {
    setenv("GLINTARA_STATS_TOKEN_FILE", (dir / "token").c_str(), 1);
    setenv("GLINTARA_PORT", "1", 1);
    start();
    unsetenv("GLINTARA_STATS_TOKEN_FILE");
    unsetenv("GLINTARA_PORT");
    ASSERT_TRUE(service->running());
    EXPECT_EQ(metrics("t0ken")->status, 200);
}

// SIGTERM with a sync under way, sent whole or with half its body still to come: the service
// stops taking connections, answers the sync, keeps it, and ends with 0.
TEST_P(Operations, ASyncUnderWayWhenTheServiceIsToldToStopIsAnsweredAndKept) {
    const std::string body = syncBody(40, 1);
    const std::string request = "POST /api/sync HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                "Content-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    for (std::size_t sentBeforeStop : {request.size(), request.size() - body.size() / 2}) {
        SCOPED_TRACE(sentBeforeStop);
        start();
        RawSocket socket(service->port());
        // Answered once first, so the service has taken the connection before the stop comes.
        ASSERT_TRUE(socket.send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
        ASSERT_EQ(socket.answer().first, 200);
        ASSERT_TRUE(socket.send(request.substr(0, sentBeforeStop)));
        const int port = service->port();
        auto stopped = std::async(std::launch::async, [&] { return service->stop(); });
        // Once a new connection is refused, the stop has begun.
        while (RawSocket(port).connected()) {}
        ASSERT_TRUE(socket.send(request.substr(sentBeforeStop)));
        EXPECT_EQ(socket.answer().first, 200);
        EXPECT_EQ(stopped.get(), 0);
    }
    start();
    auto again = post("/api/sync", syncBody(0, 2), "application/json");
    ASSERT_TRUE(again);
    EXPECT_EQ(json::parse(again->body)["gems"], 40);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Operations, ::testing::Values(sqliteBackend()), backendName);
INSTANTIATE_TEST_SUITE_P(Postgres, Operations, ::testing::Values(pgBackend()), backendName);

class OperationsSqlite : public ServiceTest {};

TEST_P(OperationsSqlite, HealthFailsOnceTheFileIsGone) {
    start();
    EXPECT_EQ(get("/healthz")->status, 200);
    fs::remove(databaseOf(GetParam().storeArgs(dir)));
    auto health = get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);
    EXPECT_EQ(health->body, "unavailable\n");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, OperationsSqlite, ::testing::Values(sqliteBackend()), backendName);

} // namespace
} // namespace glintara::service
