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

    // Where a route's handler runs. Most wait for the store or the disk: on a worker. A handler
    // that never waits runs on the I/O thread, sparing the hand-off to a worker and back; it
    // leaves whatever would wait after all in the answer's `later`.
    enum class Runs { OnWorker, AtOnce };

    // A path ending in "*" takes every path that starts with what comes before it; any other
    // pattern is matched whole. HEAD is answered by the GET route, without the body.
    void add(std::string method, std::string pattern, Handler handler, Runs runs = Runs::OnWorker);
    // Whether the request's route runs at once; unknown routes do (their answer is a 404).
    bool atOnce(const HttpRequest &request) const;
    // The route's answer; 404 when none matches, 500 when the handler throws.
    HttpResponse answer(const HttpRequest &request) const;
    // Runs the answer's `later`, if any, with the same 500 for a throw.
    static void finish(HttpResponse &response);

private:
    struct Route {
        std::string method, pattern;
        Handler handler;
        Runs runs;
    };
    const Route *find(const HttpRequest &request) const;
    std::vector<Route> routes_;
};

} // namespace glintara::service
