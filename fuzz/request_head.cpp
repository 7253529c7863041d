// The service's request head where it is our own code: what Beast's parser took is checked
// (headRefusal), its target read (readTarget) and the client's address taken from
// X-Forwarded-For (forwardedClient), for any bytes a client sends.
#include <cstdlib>

#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>

#include "service/forwarded_for.h"
#include "service/head_checks.h"
#include "service/http_limits.h"
#include "service/request_target.h"

namespace http = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace glintara::service;
    http::request_parser<http::empty_body> parser;
    parser.header_limit(kMaxHead);
    boost::beast::error_code ec;
    parser.put(boost::asio::buffer(data, size), ec);
    if (!parser.is_header_done()) return 0;
    const auto &head = parser.get();

    const int refusal = headRefusal(head);
    if (refusal != 0 && refusal != 400 && refusal != 414 && refusal != 415 && refusal != 431) std::abort();

    const std::string_view target(head.target().data(), head.target().size());
    if (std::optional<RequestTarget> read = readTarget(target)) {
        if (!read->path.starts_with('/')) std::abort();
        const std::size_t question = target.find('?');
        if (read->query != (question == std::string_view::npos ? "" : target.substr(question + 1))) std::abort();
    }

    std::string joined;
    for (auto range = head.equal_range("X-Forwarded-For"); range.first != range.second; ++range.first) {
        if (!joined.empty()) joined += ',';
        joined.append(range.first->value().data(), range.first->value().size());
    }
    const std::string client = forwardedClient(joined, "192.0.2.1");
    if (client != "192.0.2.1" && joined.find(client) == std::string::npos) std::abort();
    return 0;
}
