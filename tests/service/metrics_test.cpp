// The /metrics text read back by Prometheus' own parser, so a slip in the format (an escape, a
// bucket, a TYPE line) fails here rather than in an operator's scraper.
#include "service/metrics.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/service/prometheus_fixture.h"

namespace glintara::service {
namespace {

TEST(Metrics, CountsReadBackByPrometheusParser) {
    Metrics metrics;
    metrics.countRequest(RouteLabel::Sync, 200, 0.003);
    metrics.countRequest(RouteLabel::Sync, 200, 0.001); // on a bound: counted in that bucket
    metrics.countRequest(RouteLabel::Sync, 409, 20);    // past the last bound
    metrics.countRequest(RouteLabel::Web, 404, 0.0001);
    metrics.countSync(SyncOutcome::Applied);
    metrics.countSync(SyncOutcome::Applied);
    metrics.countSync(SyncOutcome::UnknownKey);
    metrics.countHello();
    metrics.countStoreError();
    // A version with every character the label escapes.
    const std::string version = "0.3.3-\"odd\"\\build\nline";
    std::optional<Scrape> scrape = parseScrape(metrics.text({7, 3, 2, version}));
    ASSERT_TRUE(scrape);

    const std::pair<std::string, double> expected[] = {
        {R"(glintara_build_info{version=0.3.3-"odd"\build)"
         "\nline}",
         1},
        {"glintara_schema_version", 2},
        {"glintara_http_open_connections", 7},
        {"glintara_store_queue_depth", 3},
        {"glintara_store_errors_total", 1},
        {"glintara_hellos_total", 1},
        {"glintara_syncs_total{outcome=applied}", 2},
        {"glintara_syncs_total{outcome=retry}", 0},
        {"glintara_syncs_total{outcome=stale}", 0},
        {"glintara_syncs_total{outcome=unknown_key}", 1},
        {"glintara_syncs_total{outcome=failed}", 0},
        {"glintara_http_requests_total{route=sync,status=200}", 2},
        {"glintara_http_requests_total{route=sync,status=409}", 1},
        {"glintara_http_requests_total{route=web,status=404}", 1},
        {"glintara_http_request_duration_seconds_bucket{le=0.0025,route=sync}", 1},
        {"glintara_http_request_duration_seconds_bucket{le=0.001,route=sync}", 1},
        {"glintara_http_request_duration_seconds_bucket{le=0.005,route=sync}", 2},
        {"glintara_http_request_duration_seconds_bucket{le=10,route=sync}", 2},
        {"glintara_http_request_duration_seconds_bucket{le=+Inf,route=sync}", 3},
        {"glintara_http_request_duration_seconds_count{route=sync}", 3},
        {"glintara_http_request_duration_seconds_bucket{le=0.001,route=web}", 1},
        {"glintara_http_request_duration_seconds_count{route=web}", 1},
    };
    for (const auto &[sample, value] : expected) {
        ASSERT_TRUE(scrape->values.contains(sample)) << sample << " in\n" << scrape->raw;
        EXPECT_EQ(scrape->values.at(sample), value) << sample;
    }
    EXPECT_NEAR(scrape->values.at("glintara_http_request_duration_seconds_sum{route=sync}"), 20.004, 1e-6);
    // Only what was asked for: no series for a route or status never seen.
    EXPECT_EQ(scrape->count("glintara_http_requests_total{"), 3u);
    EXPECT_EQ(scrape->count("glintara_http_request_duration_seconds_count{"), 2u);
    EXPECT_EQ(scrape->types.at("glintara_http_request_duration_seconds_bucket"), "histogram");
    EXPECT_EQ(scrape->types.at("glintara_http_requests_total"), "counter");
    EXPECT_EQ(scrape->types.at("glintara_store_queue_depth"), "gauge");
}

// Whatever path a client sends, its request lands in one of the fixed routes.
TEST(Metrics, EveryPathIsCountedUnderAFixedRoute) {
    const std::pair<const char *, RouteLabel> cases[] = {
        {"/api/sync", RouteLabel::Sync},
        {"/api/hello", RouteLabel::Hello},
        {"/api/stats", RouteLabel::Stats},
        {"/seasons.json", RouteLabel::Seasons},
        {"/healthz", RouteLabel::Healthz},
        {"/metrics", RouteLabel::Metrics},
        {"/updates/glintara/linux.json", RouteLabel::Updates},
        {"/", RouteLabel::Web},
        {"/assets/glintara.3f2a.wasm", RouteLabel::Web},
        {"/api/sync/", RouteLabel::Other},
        {"/api/anything-at-all", RouteLabel::Other},
        {"*", RouteLabel::Other},
        {"", RouteLabel::Other},
        {"http://example.org/api/sync", RouteLabel::Other},
    };
    for (const auto &[path, label] : cases) EXPECT_EQ(routeLabel(path), label) << path;
}

} // namespace
} // namespace glintara::service
