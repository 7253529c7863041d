#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace nimbra {

// The meta layer's numbers always use English grouping, whatever the player's locale: 12,600.
std::string groupNumber(std::int64_t n);
// "1 day", "3 days".
std::string daysText(std::int64_t n);
// A fraction for a data attribute: at most four decimals, no trailing zeros ("0.5", "1").
std::string fractionText(double f);
// The text as encodeURIComponent writes it, for a share link's parameter.
std::string encodeUriComponent(std::string_view text);
// The text without white space at either end.
std::string trimText(std::string_view text);

} // namespace nimbra
