/*
 * Answers GET /api/stats with the store's counts as JSON once the bearer check passes; a store
 * that yields nothing becomes a 500.
 */
#include "service/routes.h"

#include "service/bearer_guard.h"
#include "service/reply.h"

namespace glintara::service {
namespace {

void handleStats(ServiceContext &context, const HttpRequest &req, HttpResponse &res) {
    if (!bearerAllows(context.statsToken, req, res)) return;
    std::optional<nlohmann::json> counts = context.store.stats();
    if (!counts) return replyError(res, 500, "counts unavailable");
    replyJson(res, 200, *counts);
}

} // namespace

void addStatsRoute(Router &router, ServiceContext &context) {
    // The handler keeps `context` by reference, so it must outlive the route.
    router.add("GET", "/api/stats", [&](const HttpRequest &req, HttpResponse &res) { handleStats(context, req, res); });
}

} // namespace glintara::service
