#include "service/router.h"

#include <string_view>

#include "service/reply.h"

namespace glintara::service {

namespace {

bool matches(std::string_view pattern, std::string_view path) {
    if (pattern.ends_with('*')) return path.starts_with(pattern.substr(0, pattern.size() - 1));
    return path == pattern;
}

} // namespace

void Router::add(std::string method, std::string pattern, Handler handler) {
    routes_.push_back({std::move(method), std::move(pattern), std::move(handler)});
}

HttpResponse Router::answer(const HttpRequest &request) const {
    std::string_view method = request.method;
    if (method == "HEAD") method = "GET";
    HttpResponse response;
    for (const Route &route : routes_) {
        if (route.method != method || !matches(route.pattern, request.path)) continue;
        try {
            route.handler(request, response);
        } catch (const std::exception &) {
            response = {};
            replyError(response, 500, "internal error");
        }
        return response;
    }
    replyError(response, 404, "not found");
    return response;
}

} // namespace glintara::service
