#include "service/routes.h"

namespace glintara::service {

// Nothing in the answer but the word: a probe needs no count, and nobody else should learn one.
void addHealthRoute(Router &router, Operations &operations) {
    router.add("GET", "/healthz", [&](const HttpRequest &, HttpResponse &res) {
        bool up = operations.health.healthy(std::chrono::seconds(1));
        res.status = up ? 200 : 503;
        res.setContent(up ? "ok\n" : "unavailable\n", "text/plain; charset=utf-8");
        res.setHeader("Cache-Control", "no-store");
    });
}

} // namespace glintara::service
