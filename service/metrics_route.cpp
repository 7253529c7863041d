/*
 * Serves the counters at GET /metrics, together with gauges read at that moment.
 */
#include "service/bearer_guard.h"
#include "service/routes.h"
#include "service/schema_steps.h"

namespace glintara::service {

void addMetricsRoute(Router &router, ServiceContext &context, Operations &operations, ConnectionTable &connections) {
    // Captured by reference: the context, operations and connection table must outlive the
    // router's use of this handler.
    router.add("GET", "/metrics", [&](const HttpRequest &req, HttpResponse &res) {
        if (!bearerAllows(context.statsToken, req, res)) return;
        MetricsGauges gauges{static_cast<std::int64_t>(connections.size()),
                             static_cast<std::int64_t>(context.store.queued()), schemaVersion(), operations.version};
        res.setContent(operations.metrics.text(gauges), "text/plain; version=0.0.4; charset=utf-8");
        // A cached answer would show a scrape old numbers.
        res.setHeader("Cache-Control", "no-store");
    });
}

} // namespace glintara::service
