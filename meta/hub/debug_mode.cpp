/*
 * Reads debug settings out of a query string and stored keys by plain text matching; nothing is
 * percent-decoded.
 */
#include "meta/hub/debug_mode.h"

namespace nimbra {

bool isDebugMode(std::string_view query, const std::optional<std::vector<std::string>> &keys) {
    if (query.find("debug") != std::string_view::npos) return true;
    if (!keys) return false;
    // The length test comes first because size() - 6 would wrap round on a shorter key.
    for (const std::string &key : *keys)
        if (key.size() >= 6 && key.compare(key.size() - 6, 6, ".debug") == 0) return true;
    return false;
}

std::optional<std::string> queryParam(std::string_view query, std::string_view name) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        std::size_t amp = query.find('&');
        std::string_view part = query.substr(0, amp);
        std::size_t eq = part.find('=');
        // The first match wins. A bare name or "name=" gives an empty string, which differs from
        // none; in "a=b=c" the value is "b=c".
        if (part.substr(0, eq) == name) return std::string(eq == std::string_view::npos ? "" : part.substr(eq + 1));
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

std::optional<std::string> debugSeasonDay(const SeasonFile &file, std::string_view id, std::string_view year) {
    for (const SeasonEntry &e : file.seasons) {
        if (e.id != id) continue;
        if (e.hasDates && !e.dates.empty()) return e.dates.front().first;
        return std::string(year) + "-" + e.from;
    }
    return std::nullopt;
}

} // namespace nimbra
