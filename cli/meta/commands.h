#pragma once
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The subcommands of glintara-meta. Each takes the arguments after its name and
// returns the exit status, having printed one JSON document or one error line.
namespace glintara::metacli {

using Args = std::span<const std::string_view>;

int season(Args args);
int catalogue(Args args);
int track(Args args);
int wallet(Args args);
int key(Args args);
int newer(Args args);
int merge(Args args);

// One line on standard error, exit status 2, nothing on standard output.
int fail(std::string_view message);
// The document on standard output, exit status 0.
int print(const nlohmann::json &doc);
// At most 40 characters of outside input, control characters escaped, for error lines.
std::string quote(std::string_view text);

} // namespace glintara::metacli
