#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

namespace nimbra {

// Deep enough for every record of the meta layer, shallow enough that copying
// and writing a value never runs out of stack (the page's stack is small).
constexpr int kMaxJsonDepth = 64;

// Outside JSON text (a download, a tool's input) parsed without exceptions: a discarded value
// (is_discarded()) when the text is malformed or has more than kMaxJsonDepth arrays and objects
// one inside another. Stored records go through glintara::parseStoredRecord, which salvages instead.
nlohmann::json parseJsonText(std::string_view text);

} // namespace nimbra
