/*
 * Finds which calendar entry holds a given day and when the next event begins. seasonWindow is the
 * core: it turns an entry's dates into one concrete window, and both activeSeason and nextEvent
 * reach it with a day key. Day keys are YYYY-MM-DD and yearly dates MM-DD, zero-padded, so plain
 * string comparison puts them in date order.
 */
#include "meta/season_calendar.h"

#include <algorithm>
#include <cstdio>

namespace nimbra {

namespace {

using Window = std::pair<std::string, std::string>;

// The year in the first four characters of a day key.
int yearOf(std::string_view today) {
    int year = 0;
    for (char c : today.substr(0, 4)) year = c >= '0' && c <= '9' ? year * 10 + (c - '0') : year;
    return year;
}

std::string onYear(int year, const std::string &monthDay) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-", year);
    return text + monthDay;
}

// The first entry of one kind, in file order, whose window holds today.
std::optional<std::pair<const SeasonEntry *, Window>> firstOfKind(const SeasonFile &file, std::string_view kind,
                                                                  std::string_view today) {
    for (const SeasonEntry &entry : file.seasons)
        if (entry.kind == kind)
            if (auto window = seasonWindow(entry, today)) return std::pair{&entry, *window};
    return std::nullopt;
}

} // namespace

std::optional<Window> seasonWindow(const SeasonEntry &entry, std::string_view today) {
    if (entry.hasDates) {
        for (const auto &[start, end] : entry.dates)
            if (start <= today && today <= end) return Window{start, end};
        return std::nullopt;
    }
    if (entry.from.empty() || entry.to.empty()) return std::nullopt;
    int year = yearOf(today);
    std::string_view monthDay = today.size() > 5 ? today.substr(5) : std::string_view{};
    const std::string &from = entry.from, &to = entry.to;
    if (from <= to) {
        if (from <= monthDay && monthDay <= to) return Window{onYear(year, from), onYear(year, to)};
        return std::nullopt;
    }
    // Across the new year: today lies in the part before or after 1 January.
    if (monthDay >= from) return Window{onYear(year, from), onYear(year + 1, to)};
    // With 12-30 to 01-06, the day 2027-01-03 falls here and gives 2026-12-30 to 2027-01-06.
    if (monthDay <= to) return Window{onYear(year - 1, from), onYear(year, to)};
    return std::nullopt;
}

std::optional<ActiveSeason> activeSeason(const SeasonFile &file, Instant date) {
    std::string today = dayKey(date);
    auto found = firstOfKind(file, "event", today);
    // Base seasons are tried only when no event runs, so an event hides the base season under it
    // wherever either stands in the file.
    if (!found) found = firstOfKind(file, "base", today);
    if (!found) return std::nullopt;
    auto &[entry, window] = *found;
    ActiveSeason season;
    season.entry = *entry;
    // The year comes from the window's start, so a season across the new year keeps one key:
    // newyear on 2027-01-03 is still newyear-2026.
    season.key = entry->id + "-" + window.first.substr(0, 4);
    season.start = window.first;
    season.end = window.second;
    season.days = dayCount(season.start, season.end);
    season.daysLeft = std::max(1, dayCount(today, season.end));
    return season;
}

std::optional<NextEvent> nextEvent(const SeasonFile &file, Instant date) {
    for (int n = 1; n <= 120; ++n) {
        std::string day = dayKey(date + n * kDayMs);
        for (const SeasonEntry &entry : file.seasons) {
            if (entry.kind != "event") continue;
            auto window = seasonWindow(entry, day);
            // Only a window that opens on that very day counts, so an event already running is
            // passed over until its next start.
            if (window && window->first == day) return NextEvent{entry, n};
        }
    }
    return std::nullopt;
}

nlohmann::json activeSeasonJson(const ActiveSeason &season) {
    // The computed fields are set after this copy, so they replace fields of the same name in the
    // entry.
    nlohmann::json out = season.entry.fields.is_object() ? season.entry.fields : nlohmann::json::object();
    out["key"] = season.key;
    out["start"] = season.start;
    out["end"] = season.end;
    out["days"] = season.days;
    out["daysLeft"] = season.daysLeft;
    return out;
}

} // namespace nimbra
