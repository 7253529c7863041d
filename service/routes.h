#pragma once
#include "service/context.h"
#include "service/router.h"

namespace glintara::service {

void addSyncRoute(Router &router, ServiceContext &context);
void addHelloRoute(Router &router, ServiceContext &context);
void addStatsRoute(Router &router, ServiceContext &context);
void addSeasonsRoute(Router &router, ServiceContext &context);
// /updates/... from the release folder, then the web build for every other GET; last, since it
// takes every path.
void addStaticRoutes(Router &router, ServiceContext &context);
// The preflight a page of another origin sends before posting JSON to the API.
void addPreflightRoutes(Router &router);

} // namespace glintara::service
