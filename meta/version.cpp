/*
 * Orders dotted versions by comparing digit strings, never converting them to integers, so no part
 * can overflow.
 */
#include "meta/version.h"

#include <algorithm>
#include <array>

namespace nimbra {
namespace {

// The three parts as digit strings without leading zeros, so any length compares exactly.
std::array<std::string_view, 3> parts(std::string_view version) {
    std::array<std::string_view, 3> out{};
    for (std::string_view &part : out) {
        std::size_t dot = version.find('.');
        std::string_view text = version.substr(0, dot);
        // With no dot left the rest becomes empty, so the parts still to come stay empty, which is
        // also how "0" ends up.
        version = dot == std::string_view::npos ? std::string_view() : version.substr(dot + 1);
        bool digits =
            !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) continue;
        while (!text.empty() && text.front() == '0') text.remove_prefix(1);
        part = text;
    }
    return out;
}

} // namespace

bool isNewer(std::string_view a, std::string_view b) {
    auto pa = parts(a), pb = parts(b);
    for (std::size_t i = 0; i < pa.size(); ++i) {
        // More digits means a larger number once zeros are stripped: 1.10 beats 1.9 because "10"
        // is longer than "9".
        if (pa[i].size() != pb[i].size()) return pa[i].size() > pb[i].size();
        if (pa[i] != pb[i]) return pa[i] > pb[i];
    }
    return false;
}

} // namespace nimbra
