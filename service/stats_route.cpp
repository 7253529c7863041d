#include "service/routes.h"

#include "service/reply.h"

namespace glintara::service {
namespace {

void handleStats(ServiceContext &context, const HttpRequest &req, HttpResponse &res) {
    if (!context.statsToken) return replyError(res, 404, "not found");
    std::string sent = req.header("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    bool bearer = sent.starts_with(kBearer);
    // Compared in full even without the scheme, so the time tells nothing about the token.
    bool same =
        sameSecret(bearer ? std::string_view(sent).substr(kBearer.size()) : std::string_view(), *context.statsToken);
    if (!bearer || !same) {
        res.setHeader("WWW-Authenticate", "Bearer");
        return replyError(res, 401, "wrong or missing token");
    }
    std::optional<nlohmann::json> counts = context.store.stats();
    if (!counts) return replyError(res, 500, "counts unavailable");
    replyJson(res, 200, *counts);
}

} // namespace

void addStatsRoute(Router &router, ServiceContext &context) {
    router.add("GET", "/api/stats", [&](const HttpRequest &req, HttpResponse &res) { handleStats(context, req, res); });
}

} // namespace glintara::service
