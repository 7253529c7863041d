#pragma once
#include <algorithm>
#include <cctype>
#include <string_view>

namespace glintara::service {

// Header names compare without regard to case.
inline bool sameHeaderName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); });
}

} // namespace glintara::service
