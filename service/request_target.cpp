/*
 * Splits a request target into a decoded path and a raw query.
 */
#include "service/request_target.h"

namespace glintara::service {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist before they are read: a trailing "%4" fails the bound and is
        // copied as sent.
        int high = i + 2 < text.size() + 0 && text[i] == '%' ? hexValue(text[i + 1]) : -1;
        int low = high >= 0 ? hexValue(text[i + 2]) : -1;
        if (low < 0) {
            out += text[i];
            continue;
        }
        // "%20" gives 2 * 16 + 0 = 32, a space. The output is not scanned again, so "%2541"
        // becomes "%41".
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

} // namespace

std::optional<RequestTarget> readTarget(std::string_view target) {
    if (!target.starts_with('/')) return std::nullopt;
    // The split comes before decoding, so an escaped question mark (%3F) stays in the path.
    std::size_t question = target.find('?');
    if (question == std::string_view::npos) return RequestTarget{percentDecoded(target), {}};
    return RequestTarget{percentDecoded(target.substr(0, question)), std::string(target.substr(question + 1))};
}

} // namespace glintara::service
