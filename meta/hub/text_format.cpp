/*
 * Formats numbers and text for the hub's markup and links, independent of the player's language.
 */
#include "meta/hub/text_format.h"

#include <cmath>
#include <cstdio>

#include "base/number_text.h"

namespace nimbra {

std::string groupNumber(std::int64_t n) { return glintara::groupDigits(n, ","); }

std::string daysText(std::int64_t n) { return groupNumber(n) + (n == 1 ? " day" : " days"); }

// 0.5 prints as "0.5000" and is cut to "0.5"; 1 goes through "1." to "1".
std::string fractionText(double f) {
    // Infinity and NaN would otherwise be printed as words.
    if (!std::isfinite(f)) f = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", f);
    std::string out = buf;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    // A tiny negative such as -0.00001 rounds to "-0".
    return out == "-0" ? "0" : out;
}

// Works byte by byte, so a UTF-8 "é" becomes "%C3%A9".
std::string encodeUriComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that the shift below gives an index from 0 to 15.
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Strips ASCII white space only; text made up entirely of it becomes empty.
std::string trimText(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

} // namespace nimbra
