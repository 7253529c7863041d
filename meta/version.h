#pragma once
#include <string_view>

namespace nimbra {

// Whether version a is newer than b, by their first three dot-separated numbers; a part that
// is not all digits, or is missing, counts as 0.
bool isNewer(std::string_view a, std::string_view b);

} // namespace nimbra
