// glintara-engine's play command without its input and output: a script played on the engine.
#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace glintara {

// Plays the script {"level": {...}, "actions": [[name, ...], ...]} and writes the document
// {"final": board, "steps": [{"phases": [...]}, ...]} to `out`. Bad input writes nothing
// and gives the one-line reason.
std::optional<std::string> playScript(std::string_view text, std::ostream &out);

} // namespace glintara
