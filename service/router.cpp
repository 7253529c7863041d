/*
 * Keeps routes in the order they were added and answers requests from them. The choice of thread
 * and the answer itself share one lookup, so they agree on the route. A handler may leave work in
 * the response's `later`; answer() returns with it still pending, and finish() has to be called to
 * run it.
 */
#include "service/router.h"

#include <string_view>
#include <utility>

#include "service/reply.h"

namespace glintara::service {

namespace {

bool matches(std::string_view pattern, std::string_view path) {
    // A lone "*" leaves an empty prefix, which every path starts with.
    if (pattern.ends_with('*')) return path.starts_with(pattern.substr(0, pattern.size() - 1));
    return path == pattern;
}

template <typename Work> void orInternalError(HttpResponse &response, Work work) {
    try {
        work();
    } catch (const std::exception &) {
        // Drops the headers, body and pending work the handler had already set, so the error goes
        // out by itself.
        response = {};
        replyError(response, 500, "internal error");
    }
}

} // namespace

void Router::add(std::string method, std::string pattern, Handler handler, Runs runs) {
    routes_.push_back({std::move(method), std::move(pattern), std::move(handler), runs});
}

const Router::Route *Router::find(const HttpRequest &request) const {
    std::string_view method = request.method;
    if (method == "HEAD") method = "GET";
    for (const Route &route : routes_)
        if (route.method == method && matches(route.pattern, request.path)) return &route;
    return nullptr;
}

bool Router::atOnce(const HttpRequest &request) const {
    const Route *route = find(request);
    return !route || route->runs == Runs::AtOnce;
}

HttpResponse Router::answer(const HttpRequest &request) const {
    HttpResponse response;
    const Route *route = find(request);
    if (!route) {
        replyError(response, 404, "not found");
        return response;
    }
    orInternalError(response, [&] { route->handler(request, response); });
    return response;
}

void Router::finish(HttpResponse &response) {
    if (!response.later) return;
    // Moved to a local first, so the function outlives whatever it does to the response and a
    // second finish() does not run the same work again.
    std::function<void(HttpResponse &)> later = std::exchange(response.later, nullptr);
    orInternalError(response, [&] { later(response); });
}

} // namespace glintara::service
