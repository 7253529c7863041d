/*
 * Checks a parsed head in order of cost, returning the status of the first rule it breaks.
 */
#include "service/head_checks.h"

#include <boost/beast/core/string.hpp>

#include "service/http_limits.h"

namespace glintara::service {

namespace http = boost::beast::http;

int headRefusal(const http::request_header<> &head) {
    // "METHOD TARGET HTTP/1.1"
    if (head.method_string().size() + head.target().size() + 10 > kMaxRequestLine) return 414;
    std::size_t lines = 0;
    for (auto it = head.begin(); it != head.end(); ++it) ++lines;
    if (lines > kMaxHeaderLines) return 431;
    bool body = false, encoded = false;
    for (const auto &field : head) {
        if (field.name() == http::field::transfer_encoding) {
            // The whole value must match, in any case, so "gzip, chunked" is refused too.
            if (!boost::beast::iequals(field.value(), "chunked")) return 400;
            body = true;
        }
        if (field.name() == http::field::content_length && field.value() != "0") body = true;
        if (field.name() == http::field::content_encoding) encoded = true;
    }
    // Decided after the loop because the two headers may come in either order.
    return body && encoded ? 415 : 0;
}

} // namespace glintara::service
