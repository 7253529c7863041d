/*
 * Keeps headers as a plain list searched in order, ignoring case.
 */
#include "service/http_response.h"

#include "service/header_name.h"

namespace glintara::service {

void HttpResponse::setHeader(std::string_view name, std::string_view value) {
    for (auto &[line, old] : headers)
        if (sameHeaderName(line, name)) {
            // Only the value changes; the line keeps its place and the spelling it was first
            // given.
            old = value;
            return;
        }
    headers.emplace_back(name, value);
}

std::string HttpResponse::header(std::string_view name) const {
    for (const auto &[line, value] : headers)
        if (sameHeaderName(line, name)) return value;
    return {};
}

void HttpResponse::setContent(std::string content, std::string_view type) {
    body = std::move(content);
    // Replaces a Content-Type set earlier, so the last call decides both body and type.
    setHeader("Content-Type", type);
}

} // namespace glintara::service
