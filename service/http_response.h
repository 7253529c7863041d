#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glintara::service {

// A route's answer; the HTTP layer adds the framing (Content-Length, Connection).
struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // An at-once route's part that must wait (for the store): run on a worker before the answer goes.
    std::function<void(HttpResponse &)> later;

    // Replaces a header of that name (any case), or adds it.
    void setHeader(std::string_view name, std::string_view value);
    // The first value of that name; empty when none.
    std::string header(std::string_view name) const;
    void setContent(std::string content, std::string_view type);
};

} // namespace glintara::service
