#pragma once
#include <charconv>
#include <string>
#include <string_view>

namespace glintara {

// An integer written exactly as `text` within [lo, hi]; false, `out` untouched, otherwise.
template <class T> bool parseNumber(std::string_view text, T lo, T hi, T &out) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return false;
    out = value;
    return true;
}

// The looks' ids, comma-separated, for a tool's error line.
std::string lookIds();

} // namespace glintara
