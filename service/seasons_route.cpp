#include "service/routes.h"

#include "service/reply.h"

namespace glintara::service {

// A changed file must reach players on their next start, so caches always ask again.
void addSeasonsRoute(httplib::Server &server, ServiceContext &context) {
    server.Get("/seasons.json", [&](const httplib::Request &, httplib::Response &res) {
        allowAnyOrigin(res);
        res.set_header("Cache-Control", "no-cache");
        res.set_content(context.seasonsText, "application/json");
    });
}

} // namespace glintara::service
