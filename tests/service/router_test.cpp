// Which thread a route's handler runs on, and that a throw anywhere in it is a 500, never an
// exception loose on an I/O thread or a worker.
#include "service/router.h"

#include <stdexcept>

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

HttpRequest request(std::string method, std::string path) {
    HttpRequest r;
    r.method = std::move(method);
    r.path = std::move(path);
    return r;
}

// atOnce() tells whether a request can be answered without waiting for a worker. A route added
// without a Runs value is not at once. HEAD follows the GET route, here the "*" one, while DELETE
// matches no route, and its 404 needs no handler and so no worker.
TEST(Router, RoutesRunWhereTheySayAndUnknownOnesAreAnsweredAtOnce) {
    Router router;
    router.add("POST", "/api/sync", [](const HttpRequest &, HttpResponse &) {});
    router.add("POST", "/api/hello", [](const HttpRequest &, HttpResponse &) {}, Router::Runs::AtOnce);
    router.add("GET", "*", [](const HttpRequest &, HttpResponse &) {});
    struct Case {
        const char *method, *path;
        bool atOnce;
    } cases[] = {{"POST", "/api/sync", false}, {"POST", "/api/hello", true},   {"GET", "/index.html", false},
                 {"HEAD", "/index.html", false}, {"DELETE", "/api/sync", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path);
        EXPECT_EQ(router.atOnce(request(c.method, c.path)), c.atOnce);
    }
    EXPECT_EQ(router.answer(request("DELETE", "/api/sync")).status, 404);
}

// A handler can fail in two places: while it runs inside answer(), or in the `later` part it
// leaves in the response, which runs when finish() is called. Both must end as a 500.
TEST(Router, AThrowInTheHandlerOrInItsWaitingPartIsA500) {
    Router router;
    router.add("GET", "/now", [](const HttpRequest &, HttpResponse &) { throw std::runtime_error("now"); });
    router.add(
        "GET", "/later",
        [](const HttpRequest &, HttpResponse &res) {
            res.setHeader("X-Begun", "1");
            res.later = [](HttpResponse &) { throw std::runtime_error("later"); };
        },
        Router::Runs::AtOnce);
    EXPECT_EQ(router.answer(request("GET", "/now")).status, 500);

    // answer() returns with `later` still set and not yet run; the throw comes in finish(), which
    // must catch it, clear `later` and drop the header already set.
    HttpResponse begun = router.answer(request("GET", "/later"));
    ASSERT_TRUE(begun.later);
    Router::finish(begun);
    EXPECT_EQ(begun.status, 500);
    EXPECT_EQ(begun.header("X-Begun"), "") << "the begun answer is dropped, not mixed into the error";
    EXPECT_FALSE(begun.later);
}

} // namespace
} // namespace glintara::service
