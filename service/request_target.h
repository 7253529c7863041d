#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace glintara::service {

// A request target ("/a%20b?x=1") as the routes take it.
struct RequestTarget {
    std::string path;  // percent-decoded; a malformed escape is kept as sent
    std::string query; // as sent
};

// Nothing when the target is not a path (an absolute URL, "*").
std::optional<RequestTarget> readTarget(std::string_view target);

} // namespace glintara::service
