#pragma once
#include <functional>
#include <string>

namespace glintara {

struct HttpRequest {
    std::string method = "GET";
    std::string url;         // absolute, or a path on the page's own origin
    std::string contentType; // empty: no body
    std::string body;
    bool keepalive = false; // may finish after the page has gone
    bool noStore = false;   // no stored answer may be used, none is kept
};

// status 0: the request failed (no connection, refused, aborted).
struct HttpResponse {
    int status = 0;
    std::string body;
};

// HTTP requests of the page; answers arrive later on the page's thread.
class Http {
public:
    virtual ~Http() = default;
    // `done` may be empty when nobody reads the answer.
    virtual void send(const HttpRequest &request, std::function<void(const HttpResponse &)> done) = 0;
};

} // namespace glintara
