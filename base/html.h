#pragma once
#include <string>
#include <string_view>

namespace glintara {

// Text from data made safe for markup and attribute values: & < > and ".
std::string escapeHtml(std::string_view text);

} // namespace glintara
