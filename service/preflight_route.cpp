/*
 * Answers the browser's OPTIONS preflight for the two API paths that take JSON posts, using
 * headers alone.
 */
#include "service/reply.h"
#include "service/routes.h"

namespace glintara::service {

void addPreflightRoutes(Router &router) {
    for (const char *path : {"/api/sync", "/api/hello"})
        router.add("OPTIONS", path, [](const HttpRequest &, HttpResponse &res) {
            allowAnyOrigin(res);
            res.setHeader("Access-Control-Allow-Methods", "POST");
            res.setHeader("Access-Control-Allow-Headers", "Content-Type");
            // In seconds: a browser may reuse the answer for up to a day.
            res.setHeader("Access-Control-Max-Age", "86400");
            res.status = 204;
        });
}

} // namespace glintara::service
