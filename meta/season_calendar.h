#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "meta/day_key.h"
#include "meta/season_file.h"

namespace nimbra {

// The season running today, with the window that holds today.
struct ActiveSeason {
    SeasonEntry entry;
    std::string key;        // id-YYYY of the window's start, e.g. winter-2026
    std::string start, end; // the window, day keys
    int days = 0;           // window length, both ends counted
    int daysLeft = 0;       // today to end, both counted; at least 1
};

struct NextEvent {
    SeasonEntry season;
    int inDays = 0; // 1 to 120
};

// The [start, end] window of the entry that contains the day key `today`.
std::optional<std::pair<std::string, std::string>> seasonWindow(const SeasonEntry &entry, std::string_view today);
std::optional<ActiveSeason> activeSeason(const SeasonFile &file, Instant date);
std::optional<NextEvent> nextEvent(const SeasonFile &file, Instant date);
// Every field of the entry plus key, start, end, days and daysLeft.
nlohmann::json activeSeasonJson(const ActiveSeason &season);

} // namespace nimbra
