#pragma once
#include "service/connection_table.h"
#include "service/context.h"
#include "service/operations.h"
#include "service/router.h"

namespace glintara::service {

void addSyncRoute(Router &router, ServiceContext &context);
void addHelloRoute(Router &router, ServiceContext &context);
void addStatsRoute(Router &router, ServiceContext &context);
void addSeasonsRoute(Router &router, ServiceContext &context);
// GET /healthz: 200 "ok" when the store answers within a second, 503 otherwise.
void addHealthRoute(Router &router, Operations &operations);
// GET /metrics in Prometheus' text format, behind the stats token as /api/stats is.
void addMetricsRoute(Router &router, ServiceContext &context, Operations &operations, ConnectionTable &connections);
// /updates/... from the release folder, then the web build for every other GET; last, since it
// takes every path.
void addStaticRoutes(Router &router, ServiceContext &context);
// The preflight a page of another origin sends before posting JSON to the API.
void addPreflightRoutes(Router &router);

} // namespace glintara::service
