#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meta/day_key.h"
#include "meta/season_file.h"

namespace nimbra {

// Debug mode of the meta layer: "debug" anywhere in the page address's query, or any stored
// key ending in ".debug" (`keys` is none when storage cannot be read).
bool isDebugMode(std::string_view query, const std::optional<std::vector<std::string>> &keys);
// The value of a query parameter, as written; none when absent.
std::optional<std::string> queryParam(std::string_view query, std::string_view name);
// The fixed debug day of `?season=<id>`: the start of the entry's first dated window, else
// `year`-<from>; none when the id names no entry.
std::optional<std::string> debugSeasonDay(const SeasonFile &file, std::string_view id, std::string_view year);

} // namespace nimbra
