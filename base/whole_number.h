#pragma once
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace glintara {

// The integer `text` writes in decimal, all of it, when it lies within [min, max]. Only a
// leading '-' (for a signed T) is read as a sign: no '+', no spaces, nothing after the digits.
template <class T> std::optional<T> wholeNumber(std::string_view text, T min = std::numeric_limits<T>::lowest(),
                                                T max = std::numeric_limits<T>::max()) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

} // namespace glintara
