/*
 * Posts one small usage message per game and UTC day, with a date kept in storage as the gate.
 */
#include "meta/client/hello.h"

#include <nlohmann/json.hpp>

namespace nimbra {

void sendHello(glintara::Http &http, glintara::Storage &storage, const HelloPage &page, Instant now) {
    // Skipped pages return before storage is touched, so an ordinary visit later that day still
    // counts.
    if (page.debug || page.automation) return;
    if (page.platform == Platform::Web && !page.onServiceHost) return;
    std::string name = "nimbra.hello." + page.game;
    std::string today = utcDayKey(now);
    // An empty earlier value also marks the first hello: "n" is 1 then, 0 afterwards.
    std::string prev = storage.read(name).value_or("");
    if (prev == today) return;
    storage.write(name, today);
    glintara::HttpRequest request;
    request.method = "POST";
    request.url = page.base + "/api/hello";
    // text/plain needs no cross-origin permission; keepalive lets it outlive the page.
    request.contentType = "text/plain";
    request.keepalive = true;
    nlohmann::ordered_json body{{"g", page.game}, {"p", platformName(page.platform)}, {"n", prev.empty() ? 1 : 0}};
    request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    http.send(request, nullptr);
}

} // namespace nimbra
