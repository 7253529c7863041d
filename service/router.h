#pragma once
#include <functional>
#include <string>
#include <vector>

#include "service/http_request.h"
#include "service/http_response.h"

namespace glintara::service {

// Method and path to a handler; the first route that matches answers.
class Router {
public:
    using Handler = std::function<void(const HttpRequest &, HttpResponse &)>;

    // A path ending in "*" takes every path that starts with what comes before it; any other
    // pattern is matched whole. HEAD is answered by the GET route, without the body.
    void add(std::string method, std::string pattern, Handler handler);
    // The route's answer; 404 when none matches, 500 when the handler throws.
    HttpResponse answer(const HttpRequest &request) const;

private:
    struct Route {
        std::string method, pattern;
        Handler handler;
    };
    std::vector<Route> routes_;
};

} // namespace glintara::service
