#pragma once
#include <string>

namespace nimbra {

// A colour set; each colour is "#" and six hexadecimal digits.
struct Palette {
    std::string base, deep, light, accent, glow;
    bool operator==(const Palette &) const = default;
};

} // namespace nimbra
