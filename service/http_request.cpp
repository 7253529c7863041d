/*
 * Joins repeated header lines, so values "a" and "b" read as "a, b".
 */
#include "service/http_request.h"

#include "service/header_name.h"

namespace glintara::service {

std::string HttpRequest::header(std::string_view name) const {
    std::string joined;
    // A flag rather than a test for empty text, so an empty first value still gets its separator.
    bool first = true;
    for (const auto &[line, value] : headers) {
        if (!sameHeaderName(line, name)) continue;
        if (!first) joined += ", ";
        joined += value;
        first = false;
    }
    return joined;
}

} // namespace glintara::service
