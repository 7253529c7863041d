#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace glintara::service {

// The route a request is counted under: a fixed set, never the path, so no request can add a series.
enum class RouteLabel { Sync, Hello, Stats, Seasons, Updates, Web, Healthz, Metrics, Other };
constexpr std::size_t kRouteLabels = 9;
RouteLabel routeLabel(std::string_view path);

enum class SyncOutcome { Applied, Retry, Stale, UnknownKey, Failed };
constexpr std::size_t kSyncOutcomes = 5;

// Read from the service at the time of a scrape.
struct MetricsGauges {
    std::int64_t openConnections = 0;
    std::int64_t storeQueue = 0;
    int schemaVersion = 0;
    std::string_view version;
};

// The service's counters for /metrics. Request threads only add to atomics, so counting costs no
// lock; a scrape reads them one by one and may see a request in one series and not yet in another.
class Metrics {
public:
    void countRequest(RouteLabel route, int status, double seconds);
    void countSync(SyncOutcome outcome) { add(syncs_[static_cast<std::size_t>(outcome)]); }
    void countHello() { add(hellos_); }
    void countStoreError() { add(storeErrors_); }

    // Prometheus' text format (version 0.0.4).
    std::string text(const MetricsGauges &gauges) const;

private:
    using Counter = std::atomic<std::uint64_t>;
    static void add(Counter &counter, std::uint64_t by = 1) { counter.fetch_add(by, std::memory_order_relaxed); }

    static constexpr int kFirstStatus = 100, kStatuses = 500;
    static constexpr std::size_t kBuckets = 13; // upper bounds in metrics.cpp; one more for +Inf

    struct Latency {
        std::array<Counter, kBuckets + 1> buckets{}; // per bucket, not cumulative
        Counter nanoseconds{0};
    };

    std::array<std::array<Counter, kStatuses>, kRouteLabels> requests_{};
    std::array<Latency, kRouteLabels> latency_{};
    std::array<Counter, kSyncOutcomes> syncs_{};
    Counter hellos_{0}, storeErrors_{0};
};

} // namespace glintara::service
