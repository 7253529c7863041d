#pragma once
#include <string>

namespace glintara {

// The looks' ids, comma-separated, for a tool's error line.
std::string lookIds();

} // namespace glintara
