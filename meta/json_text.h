#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace nimbra {

// Deep enough for every record of the meta layer, shallow enough that copying
// and writing a value never runs out of stack (the page's stack is small).
constexpr int kMaxJsonDepth = 64;

// JSON text parsed without exceptions: a discarded value (is_discarded()) when the
// text is malformed or has more than kMaxJsonDepth arrays and objects one inside another.
nlohmann::json parseJsonText(std::string_view text);

} // namespace nimbra
