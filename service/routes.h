#pragma once
#include <httplib.h>

#include "service/context.h"

namespace glintara::service {

void addSyncRoute(httplib::Server &server, ServiceContext &context);
void addHelloRoute(httplib::Server &server, ServiceContext &context);
void addStatsRoute(httplib::Server &server, ServiceContext &context);
void addSeasonsRoute(httplib::Server &server, ServiceContext &context);
// /updates/... from the release folder, then the web build for every other GET; last, since it
// takes every path.
void addStaticRoutes(httplib::Server &server, ServiceContext &context);

} // namespace glintara::service
