/*
 * Fills in an HttpResponse with JSON or a cross-origin header; error replies go through the same
 * JSON path as the rest.
 */
#include "service/reply.h"

namespace glintara::service {

void replyJson(HttpResponse &res, int status, const nlohmann::json &body) {
    res.status = status;
    res.setHeader("Cache-Control", "no-store");
    // Bytes that are not UTF-8 become U+FFFD; with the default handler dump would throw.
    res.setContent(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void replyError(HttpResponse &res, int status, std::string_view reason) { replyJson(res, status, {{"error", reason}}); }

void allowAnyOrigin(HttpResponse &res) { res.setHeader("Access-Control-Allow-Origin", "*"); }

} // namespace glintara::service
