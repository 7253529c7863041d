#include "service/routes.h"

#include <ctime>

#include "meta/day_key.h"
#include "meta/json_text.h"
#include "service/reply.h"
#include "service/sync_request.h"

namespace glintara::service {
namespace {

std::string utcToday() { return nimbra::utcDayKey(nimbra::Instant(std::time(nullptr)) * 1000); }

bool isPlatform(const nlohmann::json &value) { return value == "windows" || value == "android" || value == "web"; }

void answerHello(HttpResponse &res, bool counted) {
    if (!counted) return replyError(res, 500, "hello not counted");
    res.status = 204;
}

// Counts only (day, game, platform, first): no address, no identifier.
void handleHello(ServiceContext &context, const HttpRequest &req, HttpResponse &res) {
    allowAnyOrigin(res);
    if (req.body.size() > kMaxBody) return replyError(res, 413, "body too large");
    nlohmann::json hello = nimbra::parseJsonText(req.body);
    if (!hello.is_object()) return replyError(res, 400, "body must be a JSON object");
    auto g = hello.find("g"), p = hello.find("p"), n = hello.find("n");
    if (g == hello.end() || !g->is_string() || !isId(g->get_ref<const std::string &>()))
        return replyError(res, 400, "g must be a game id");
    if (p == hello.end() || !isPlatform(*p)) return replyError(res, 400, "p must be windows, android or web");
    if (n == hello.end() || !n->is_number_integer() || (*n != 0 && *n != 1))
        return replyError(res, 400, "n must be 0 or 1");
    if (!context.hellos.allow(req.client))
        return replyError(res, 429, "too many hellos from this address; try again in a minute");
    std::string day = utcToday(), game = g->get<std::string>(), platform = p->get<std::string>();
    if (std::optional<bool> counted = context.store.helloAtOnce(day, game, platform, *n == 1))
        return answerHello(res, *counted);
    res.later = [&context, day, game, platform, first = *n == 1](HttpResponse &res) {
        answerHello(res, context.store.hello(day, game, platform, first));
    };
}

} // namespace

// Hellos come by the thousand a second and mostly need no wait (SQLite queues them), so the
// route runs on the I/O thread and hands only a hello that must wait to a worker.
void addHelloRoute(Router &router, ServiceContext &context) {
    router.add(
        "POST", "/api/hello", [&](const HttpRequest &req, HttpResponse &res) { handleHello(context, req, res); },
        Router::Runs::AtOnce);
}

} // namespace glintara::service
