#pragma once
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/args.h"

namespace glintara::service {

// An option's variable: "--max-connections" is GLINTARA_MAX_CONNECTIONS.
std::string environmentName(std::string_view flag);

// The command-line words the environment stands for, to be read before the real command line so
// that a flag given there wins. `lookup` gives a variable's value or nullptr (getenv). A switch
// (a flag without a value) is on for 1, true or yes and off for 0, false, no or empty; anything
// else is a one-line reason to refuse. --help and --version have no variable.
std::variant<std::vector<std::string>, std::string>
environmentWords(std::span<const Flag> flags, const std::function<const char *(const char *)> &lookup);

// The --help lines naming each option's variable.
std::string environmentHelp(std::span<const Flag> flags);

} // namespace glintara::service
