#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/ports/storage.h"
#include "meta/palette.h"

namespace nimbra {

constexpr std::string_view kSeasonFileName = "nimbra.seasons";

// One season of the calendar: a base season or an event.
struct SeasonEntry {
    std::string id, name, kind;                             // kind: "base" or "event"; any other kind is never active
    std::string from, to;                                   // MM-DD, both included; from > to runs across the new year
    std::vector<std::pair<std::string, std::string>> dates; // explicit [start, end] day keys
    bool hasDates = false;                                  // when set, from and to are ignored
    std::string motif, particles, tagline;
    Palette palette;
    nlohmann::json fields = nlohmann::json::object(); // the entry as written, every field kept
};

struct SeasonFile {
    int v = 1;
    std::string updated; // edition date; decides which copy wins
    std::vector<SeasonEntry> seasons;
};

// The calendar built into the program.
const SeasonFile &builtinSeasonFile();
// Whether a parsed value may be used as a season file.
bool isValidSeasonFile(const nlohmann::json &value);
// The file a valid value describes (call isValidSeasonFile first).
SeasonFile seasonFileFromJson(const nlohmann::json &value);
nlohmann::json seasonFileJson(const SeasonFile &file);
// Load step: the stored copy when it is valid and not older than the built-in file,
// else the built-in file. `stored` is the text under "nimbra.seasons", if any.
SeasonFile chooseSeasonFile(const std::optional<std::string> &stored);
// The same step reading "nimbra.seasons"; a damaged stored text is kept under "nimbra.seasons.bad".
SeasonFile loadSeasonFile(glintara::Storage &storage);

} // namespace nimbra
