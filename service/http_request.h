#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glintara::service {

// A request as the routes see it, read and checked by the HTTP layer.
struct HttpRequest {
    std::string method;
    std::string path;                                         // percent-decoded, without the query
    std::string query;                                        // as sent, after the "?"
    std::vector<std::pair<std::string, std::string>> headers; // every line, in order
    std::string body;
    std::string peer;   // the address the socket saw
    std::string client; // the client's address: the peer, or the balancer's last X-Forwarded-For entry

    // Every line of that name (any case) joined in order with ", "; empty when none.
    std::string header(std::string_view name) const;
};

} // namespace glintara::service
