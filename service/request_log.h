#pragma once
#include <string_view>

namespace glintara::service {

// One line per request on stderr: the time (RFC 3339, UTC), method, path, status and milliseconds. Never a body, a
// header or a query, where a key could be; anything unprintable in the method or path is escaped, so a request cannot
// forge lines.
void logRequest(std::string_view method, std::string_view path, int status, double ms);

} // namespace glintara::service
