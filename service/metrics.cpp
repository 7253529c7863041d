/*
 * Counts requests, syncs and failures as they happen and writes the totals as the text a
 * Prometheus scrape reads. routeLabel folds a path into one of a fixed set of labels, countRequest
 * adds to that label's atomic counters, and text loads the same counters one at a time and prints
 * them through head and sample. The name and bound tables are indexed by enum value or bucket
 * number, so their order has to match the header's.
 */
#include "service/metrics.h"

#include <charconv>

namespace glintara::service {
namespace {

// In RouteLabel's order: a name out of place would report one route's counts under another. A new
// route needs a name here as well as a larger kRouteLabels, or its label is written empty.
constexpr std::string_view kRouteNames[kRouteLabels] = {"sync", "hello",   "stats",   "seasons", "updates",
                                                        "web",  "healthz", "metrics", "other"};
constexpr std::string_view kOutcomeNames[kSyncOutcomes] = {"applied", "retry", "stale", "unknown_key", "failed"};

// Seconds; from a cached file to a sync that waited for a busy database.
constexpr double kBounds[] = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};
// As Prometheus' own clients write them, so a restart keeps the same series.
constexpr std::string_view kBoundNames[] = {"0.001", "0.0025", "0.005", "0.01", "0.025", "0.05", "0.1",
                                            "0.25",  "0.5",    "1",     "2.5",  "5",     "10",   "+Inf"};

// to_chars gives the shortest text that reads back as the same double and ignores the locale, so
// the decimal mark is a point. That takes at most 24 characters, so the buffer cannot run out.
std::string number(double value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A label value in quotes, with the text format's three escapes.
std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '\\' || c == '"') out += '\\';
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out + '"';
}

// Goes once before a metric's samples. The help text is written unescaped, so it must hold no line
// break or backslash.
void head(std::string &out, std::string_view name, std::string_view type, std::string_view help) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

// The labels arrive already joined and quoted; with none, the braces are left out.
void sample(std::string &out, std::string_view name, std::string_view labels, const std::string &value) {
    out.append(name);
    if (!labels.empty()) out.append("{").append(labels).append("}");
    out.append(" ").append(value).append("\n");
}

} // namespace

// Whole paths are compared, so "/api/sync/" is not Sync but falls to Other by its "/api/" prefix,
// while "/updates" without the last slash counts as Web.
RouteLabel routeLabel(std::string_view path) {
    if (path == "/api/sync") return RouteLabel::Sync;
    if (path == "/api/hello") return RouteLabel::Hello;
    if (path == "/api/stats") return RouteLabel::Stats;
    if (path == "/seasons.json") return RouteLabel::Seasons;
    if (path == "/healthz") return RouteLabel::Healthz;
    if (path == "/metrics") return RouteLabel::Metrics;
    if (path.starts_with("/updates/")) return RouteLabel::Updates;
    if (path.starts_with("/api/") || !path.starts_with("/")) return RouteLabel::Other;
    return RouteLabel::Web;
}

void Metrics::countRequest(RouteLabel route, int status, double seconds) {
    auto at = static_cast<std::size_t>(route);
    // 404 lands at index 304. A status outside 100 to 599 has no slot and is left out here, though
    // its time is still counted below.
    if (status >= kFirstStatus && status < kFirstStatus + kStatuses) add(requests_[at][status - kFirstStatus]);
    // Finds the first bound not below the time, so a time equal to a bound belongs to it, as "le"
    // means. 0.03 s passes 0.025 and stops at 0.05, index 5; anything over 10 s ends at index 13,
    // +Inf.
    std::size_t bucket = 0;
    while (bucket < kBuckets && seconds > kBounds[bucket]) ++bucket;
    add(latency_[at].buckets[bucket]);
    // Whole nanoseconds let the sum be an integer atomic. A negative time adds 0, since converting
    // it to unsigned would be undefined.
    add(latency_[at].nanoseconds, seconds > 0 ? static_cast<std::uint64_t>(seconds * 1e9) : 0);
}

std::string Metrics::text(const MetricsGauges &gauges) const {
    std::string out;
    head(out, "glintara_build_info", "gauge", "The running program's version.");
    sample(out, "glintara_build_info", "version=" + quoted(gauges.version), "1");
    head(out, "glintara_schema_version", "gauge", "The schema version of the tables the service uses.");
    sample(out, "glintara_schema_version", "", std::to_string(gauges.schemaVersion));
    head(out, "glintara_http_open_connections", "gauge", "Client connections open now.");
    sample(out, "glintara_http_open_connections", "", std::to_string(gauges.openConnections));
    head(out, "glintara_store_queue_depth", "gauge", "Store calls waiting for the database.");
    sample(out, "glintara_store_queue_depth", "", std::to_string(gauges.storeQueue));
    head(out, "glintara_store_errors_total", "counter", "Store calls that failed.");
    sample(out, "glintara_store_errors_total", "", std::to_string(storeErrors_.load()));
    head(out, "glintara_hellos_total", "counter", "Daily hellos counted.");
    sample(out, "glintara_hellos_total", "", std::to_string(hellos_.load()));

    head(out, "glintara_syncs_total", "counter", "Syncs answered, by outcome.");
    // Outcomes still at zero are written too, so each series exists from the first scrape.
    for (std::size_t i = 0; i < kSyncOutcomes; ++i)
        sample(out, "glintara_syncs_total", "outcome=" + quoted(kOutcomeNames[i]), std::to_string(syncs_[i].load()));

    head(out, "glintara_http_requests_total", "counter", "Requests answered, by route and status.");
    for (std::size_t route = 0; route < kRouteLabels; ++route) {
        for (int i = 0; i < kStatuses; ++i) {
            std::uint64_t count = requests_[route][i].load();
            // Without this a scrape would carry 9 x 500 lines, nearly all of them zero.
            if (count == 0) continue;
            sample(out, "glintara_http_requests_total",
                   "route=" + quoted(kRouteNames[route]) + ",status=\"" + std::to_string(kFirstStatus + i) + "\"",
                   std::to_string(count));
        }
    }

    head(out, "glintara_http_request_duration_seconds", "histogram", "Time from request to answer, by route.");
    for (std::size_t route = 0; route < kRouteLabels; ++route) {
        const Latency &latency = latency_[route];
        std::string label = "route=" + quoted(kRouteNames[route]);
        // The count is the +Inf bucket as written, so the two agree even while requests arrive.
        std::uint64_t cumulative = 0;
        // Held apart because only the last bucket tells whether the route had any request. Stored
        // counts 2, 0, 1 are written as 2, 2, 3.
        std::string buckets;
        for (std::size_t i = 0; i <= kBuckets; ++i) {
            cumulative += latency.buckets[i].load();
            sample(buckets, "glintara_http_request_duration_seconds_bucket", label + ",le=" + quoted(kBoundNames[i]),
                   std::to_string(cumulative));
        }
        if (cumulative == 0) continue;
        out += buckets;
        // Loaded after the buckets, so under traffic it may include time from a request the count
        // misses.
        sample(out, "glintara_http_request_duration_seconds_sum", label,
               number(static_cast<double>(latency.nanoseconds.load()) / 1e9));
        sample(out, "glintara_http_request_duration_seconds_count", label, std::to_string(cumulative));
    }
    return out;
}

} // namespace glintara::service
