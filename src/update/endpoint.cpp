/*
 * Fills the placeholders of an endpoint address with the build's facts and tests whether an
 * address is https. Both rest on one prefix test that ignores the case of ASCII letters.
 */
#include "src/update/endpoint.h"

#include <utility>

namespace glintara::update {
namespace {

bool startsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
    // `at` must not exceed the text's size, or this unsigned subtraction would wrap.
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[at + i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

} // namespace

std::string fillEndpoint(std::string_view endpoint, const BuildFacts &facts) {
    const std::pair<std::string_view, const std::string &> names[] = {
        {"current_version", facts.version}, {"target", facts.os}, {"arch", facts.arch}, {"bundle_type", facts.kind}};
    std::string out;
    // One pass from left to right; inserted values are not scanned again. With arch "x86_64",
    // "a/%7B%7Barch%7D%7D" copies "a/", matches 16 characters at 2, and ends as "a/x86_64".
    for (size_t at = 0; at < endpoint.size();) {
        bool replaced = false;
        for (const auto &[name, value] : names) {
            for (auto [open, close] :
                 {std::pair<std::string_view, std::string_view>{"{{", "}}"}, {"%7b%7b", "%7d%7d"}}) {
                std::string token = std::string(open) + std::string(name) + std::string(close);
                if (startsWithNoCase(endpoint, at, token)) {
                    out += value;
                    at += token.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced) break;
        }
        if (!replaced) out += endpoint[at++];
    }
    return out;
}

bool isHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // Something other than a slash must follow the scheme: the bare scheme fails, as does a third
    // slash, while an upper-case scheme passes.
    return startsWithNoCase(url, 0, scheme) && url.size() > scheme.size() && url[scheme.size()] != '/';
}

} // namespace glintara::update
