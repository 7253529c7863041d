#pragma once
#include <boost/beast/http/message.hpp>

namespace glintara::service {

// What a request head that Beast's parser took must still pass before its body is read: the
// request line's length (414), the number of header lines (431), Transfer-Encoding only
// "chunked" (400: Beast lets another coding through, and with it a Content-Length that a proxy
// in front may read differently), and no Content-Encoding on a body (415: a few bytes could
// unpack to gigabytes). 0 when it passes.
int headRefusal(const boost::beast::http::request_header<> &head);

} // namespace glintara::service
