#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace glintara {

// `n` with its digits grouped in threes by `separator` ("12,600" in English).
std::string groupDigits(int64_t n, std::string_view separator = ",");

} // namespace glintara
