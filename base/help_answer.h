#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace glintara {

// Answers "--help"/"-h" with `help` and "--version" with "<program> <version>", on standard
// output with exit status 0, the way every program of the project does. Nothing when the
// command line asks for neither (askedFor in base/args.h).
std::optional<int> answerHelpOrVersion(std::span<const std::string_view> words, std::string_view program,
                                       std::string_view version, std::string_view help);

} // namespace glintara
