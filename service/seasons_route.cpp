#include "service/routes.h"

#include "service/reply.h"

namespace glintara::service {

// A changed file must reach players on their next start, so caches always ask again.
void addSeasonsRoute(Router &router, ServiceContext &context) {
    router.add("GET", "/seasons.json", [&](const HttpRequest &, HttpResponse &res) {
        allowAnyOrigin(res);
        res.setHeader("Cache-Control", "no-cache");
        res.setContent(context.seasonsText, "application/json");
    });
}

} // namespace glintara::service
