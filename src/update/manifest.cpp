/*
 * Turns an endpoint's JSON answer into a checked Manifest and later picks one download from it.
 * readManifest validates the version, the optional texts, the date and the download entries, and
 * stops at the first problem with a message. A successful read sets either `platforms` or
 * `download`, not both. pickDownload leans on these checks and does not repeat them, so it needs a
 * Manifest that readManifest returned.
 */
#include "src/update/manifest.h"

namespace glintara::update {
namespace {

using nlohmann::json;

// Accepts plain digits only, no sign or blank. After false, `value` may be unset or half built and
// must not be used.
bool digitsAt(std::string_view s, size_t at, size_t count, int &value) {
    if (at + count > s.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// 2024 and 2000 are leap years, 1900 is not.
bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// {url, signature} as texts; "" when fine, else the field that is not.
std::string readDownload(const json &entry, Download &out) {
    // Presence is tested before indexing, because operator[] on a const json object requires the
    // key to exist.
    for (const char *field : {"url", "signature"})
        if (!entry.contains(field) || !entry[field].is_string())
            return std::string("the `") + field + "` field was not set on the updater response";
    out = {entry["url"].get<std::string>(), entry["signature"].get<std::string>()};
    return {};
}

std::string joinKeys(const std::vector<std::string> &keys) {
    std::string text;
    for (const std::string &key : keys) text += (text.empty() ? "" : ", ") + key;
    return text;
}

} // namespace

std::string rfc3339Problem(std::string_view s) {
    int year, month, day, hour, minute, second;
    // The size test has to precede the direct reads of s[4] and s[7]; digitsAt checks its own
    // bounds.
    if (!digitsAt(s, 0, 4, year) || s.size() < 10 || s[4] != '-' || !digitsAt(s, 5, 2, month) || s[7] != '-' ||
        !digitsAt(s, 8, 2, day))
        return "input is not a date in the form YYYY-MM-DD";
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes kDays. The bool adds one day to February: 2024-02-29
    // passes as 28 + 1, 2023-02-29 does not.
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leapYear(year)))
        return "the date is out of range";
    if (s.size() < 19 || (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || !digitsAt(s, 11, 2, hour) || s[13] != ':' ||
        !digitsAt(s, 14, 2, minute) || s[16] != ':' || !digitsAt(s, 17, 2, second))
        return "input lacks a time in the form THH:MM:SS";
    // Second 60 is let through for leap seconds.
    if (hour > 23 || minute > 59 || second > 60) return "the time is out of range";
    size_t at = 19;
    if (at < s.size() && s[at] == '.') {
        // `digits` marks the first position after the point; if the scan does not move past it, as
        // in "05.Z", the fraction is empty.
        size_t digits = ++at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
        if (at == digits) return "input has a fraction of a second without digits";
    }
    if (at < s.size() && (s[at] == 'Z' || s[at] == 'z')) return at + 1 == s.size() ? "" : "trailing input";
    int offsetHour, offsetMinute;
    // The bound on at + 3 must come before s[at + 3] is read. An offset takes six characters, so
    // with "+02:00" starting at 19 the whole text is 25 long.
    if (at >= s.size() || (s[at] != '+' && s[at] != '-') || !digitsAt(s, at + 1, 2, offsetHour) || at + 3 >= s.size() ||
        s[at + 3] != ':' || !digitsAt(s, at + 4, 2, offsetMinute))
        return "input lacks a time zone offset (Z or +HH:MM)";
    if (offsetHour > 23 || offsetMinute > 59) return "the time zone offset is out of range";
    return at + 6 == s.size() ? "" : "trailing input";
}

ManifestRead readManifest(std::string_view body) {
    // The final false makes a syntax error come back as a discarded value instead of an exception.
    json raw = json::parse(body, nullptr, false);
    if (raw.is_discarded()) return {std::nullopt, "the update endpoint's answer is not JSON"};
    if (!raw.is_object()) return {std::nullopt, "the update endpoint's answer is not a JSON object"};
    Manifest m;
    // "name" is consulted only when "version" is absent; a "version" that is present but not a
    // text is an error, not a reason to fall back.
    const char *versionField = raw.contains("version") ? "version" : "name";
    if (!raw.contains(versionField) || !raw[versionField].is_string()) return {std::nullopt, "missing field `version`"};
    m.version = raw[versionField].get<std::string>();
    auto semver = parseVersion(m.version);
    if (!semver) return {std::nullopt, "invalid value for `version`: " + m.version + " is not a semantic version"};
    m.semver = *semver;
    for (auto [field, slot] : {std::pair{"notes", &m.notes}, std::pair{"pub_date", &m.pubDate}}) {
        // An explicit null counts as absent here, unlike for the version.
        if (!raw.contains(field) || raw[field].is_null()) continue;
        if (!raw[field].is_string()) return {std::nullopt, std::string("invalid type for `") + field + "`: not a text"};
        *slot = raw[field].get<std::string>();
    }
    if (m.pubDate)
        if (std::string problem = rfc3339Problem(*m.pubDate); !problem.empty())
            return {std::nullopt, "invalid value for `pub_date`: " + problem};
    if (raw.contains("platforms") && !raw["platforms"].is_null()) {
        if (!raw["platforms"].is_object()) return {std::nullopt, "invalid type for `platforms`: not an object"};
        // Entries for other platforms are checked too, so one malformed entry rejects the whole
        // manifest. An empty object passes, and pickDownload then finds nothing in it.
        for (const auto &[key, entry] : raw["platforms"].items()) {
            Download d;
            if (!entry.is_object()) return {std::nullopt, "invalid type for platform `" + key + "`: not an object"};
            if (std::string problem = readDownload(entry, d); !problem.empty()) return {std::nullopt, problem};
        }
        // A top-level url and signature are not read in this case.
        m.platforms = raw["platforms"];
    } else {
        Download d;
        if (std::string problem = readDownload(raw, d); !problem.empty()) return {std::nullopt, problem};
        m.download = d;
    }
    // Moved last, after the final read from it; `m.platforms` is a separate copy and stays valid.
    m.raw = std::move(raw);
    return {std::move(m), ""};
}

DownloadPick pickDownload(const Manifest &m, const std::vector<std::string> &keys,
                          const std::optional<std::string> &target) {
    if (!m.platforms) return {m.download, ""};
    // A named target replaces the list, with no fallback to `keys`. Otherwise their order is the
    // preference: for keys "a", "b" and a manifest holding only "b", "b" is taken.
    std::vector<std::string> tried = target ? std::vector<std::string>{*target} : keys;
    for (const std::string &key : tried) {
        if (!m.platforms->contains(key)) continue;
        Download d;
        readDownload((*m.platforms)[key], d); // checked when read
        return {d, ""};
    }
    if (target)
        return {std::nullopt, "the platform `" + *target + "` was not found in the response `platforms` object"};
    return {std::nullopt,
            "None of the fallback platforms `" + joinKeys(keys) + "` were found in the response `platforms` object"};
}

} // namespace glintara::update
