#include "service/reply.h"

namespace glintara::service {

void replyJson(httplib::Response &res, int status, const nlohmann::json &body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

void replyError(httplib::Response &res, int status, std::string_view reason) {
    replyJson(res, status, {{"error", reason}});
}

void allowAnyOrigin(httplib::Response &res) { res.set_header("Access-Control-Allow-Origin", "*"); }

} // namespace glintara::service
