#pragma once
#include <string>
#include <string_view>

namespace glintara {

// Outside input for a tool's one-line error: in double quotes, at most 40 characters,
// control characters escaped, so a hostile argument cannot forge or flood the line.
std::string quoteInput(std::string_view text);

} // namespace glintara
