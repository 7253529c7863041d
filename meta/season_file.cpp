/*
 * Decides which season calendar the program uses and converts calendars between JSON and
 * SeasonFile. The built-in calendar is written as JSON and goes through seasonFileFromJson, the
 * same path a stored copy takes. Both load functions parse stored text into a value and hand it to
 * chooseSeasonValue, which checks it before converting; the conversion itself reports no errors
 * and leaves gaps as empty strings. Each entry also keeps its raw JSON, and seasonFileJson writes
 * from that.
 */
#include "meta/season_file.h"

#include <algorithm>

#include "base/stored_record.h"

namespace nimbra {

namespace {

using nlohmann::json;

json paletteJson(const char *base, const char *deep, const char *light, const char *accent, const char *glow) {
    return {{"base", base}, {"deep", deep}, {"light", light}, {"accent", accent}, {"glow", glow}};
}

json yearly(json entry, const char *from, const char *to) {
    entry["from"] = from;
    entry["to"] = to;
    return entry;
}

// Two explicit windows, each [start, end].
json dated(json entry, const char *start1, const char *end1, const char *start2, const char *end2) {
    // json::array is spelled out because a braced list of pairs that start with a string would
    // become an object, {start1: end1, start2: end2}, and entryFromJson takes dates only from an
    // array.
    entry["dates"] = json::array({json::array({start1, end1}), json::array({start2, end2})});
    return entry;
}

json entryJson(const char *id, const char *name, const char *kind, const char *motif, const char *particles,
               const char *tagline, json palette) {
    return {{"id", id},
            {"name", name},
            {"kind", kind},
            {"motif", motif},
            {"particles", particles},
            {"tagline", tagline},
            {"palette", std::move(palette)}};
}

json builtinJson() {
    json seasons = json::array();
    seasons.push_back(yearly(entryJson("winter", "Winter", "base", "snowflake", "snow", "Snow is falling on nimbra",
                                       paletteJson("#5b8fd6", "#1c2f5c", "#e8f4ff", "#9fd8ff", "#ffffff")),
                             "12-01", "02-28"));
    seasons.push_back(yearly(entryJson("spring", "Spring", "base", "blossom", "petals", "Blossoms everywhere",
                                       paletteJson("#f28cb3", "#5a2a48", "#fff0f6", "#8fd694", "#ffe3ef")),
                             "03-01", "05-31"));
    seasons.push_back(yearly(entryJson("summer", "Summer", "base", "sun", "sunbeams", "Sunny days are here",
                                       paletteJson("#ffbf3c", "#7a3a12", "#fff6dc", "#2ec4c4", "#fff1a8")),
                             "06-01", "08-31"));
    seasons.push_back(yearly(entryJson("autumn", "Autumn", "base", "leaf", "leaves", "Golden leaves are falling",
                                       paletteJson("#e07a2e", "#4a2210", "#fff0e0", "#c4402a", "#ffd08a")),
                             "09-01", "11-30"));
    seasons.push_back(yearly(entryJson("newyear", "New Year", "event", "firework", "confetti", "Happy New Year!",
                                       paletteJson("#6a5cff", "#120f3a", "#f1efff", "#ffd166", "#ff7ad9")),
                             "12-30", "01-06"));
    seasons.push_back(yearly(entryJson("halloween", "Halloween", "event", "pumpkin", "bats", "Spooky season is here",
                                       paletteJson("#ff7a1a", "#1c0f2e", "#ffe9d6", "#8a3cff", "#ffb347")),
                             "10-20", "11-02"));
    // These windows carry full dates and do not repeat each year; after 2028-02-25 the entry stays
    // inactive until a window is added.
    seasons.push_back(dated(entryJson("ramadan", "Ramadan", "event", "crescent", "stars", "Ramadan Mubarak",
                                      paletteJson("#2f6f8f", "#0b1a33", "#eaf6ff", "#f3c86b", "#ffe8a3")),
                            "2027-02-08", "2027-03-08", "2028-01-28", "2028-02-25"));
    // Starts the day after ramadan ends: 2027-03-08, then 2027-03-09. Both ends of a window count,
    // so on a shared day the entry listed first would win.
    seasons.push_back(dated(entryJson("eid", "Eid al-Fitr", "event", "lantern", "lanterns", "Eid Mubarak!",
                                      paletteJson("#1f9e6e", "#0b2a20", "#eafff5", "#f3c86b", "#fff1b8")),
                            "2027-03-09", "2027-03-14", "2028-02-26", "2028-03-02"));
    seasons.push_back(dated(entryJson("eidadha", "Eid al-Adha", "event", "star", "lanterns", "Eid Mubarak!",
                                      paletteJson("#2a8f7a", "#0a2622", "#e9fffa", "#e8b84a", "#fff0c2")),
                            "2027-05-15", "2027-05-19", "2028-05-04", "2028-05-08"));
    // A stored copy wins when its date is equal or later, so a change to the calendar above needs
    // a later date here to displace copies that carry the present one.
    return {{"v", 1}, {"updated", "2026-11-28"}, {"seasons", std::move(seasons)}};
}

constexpr std::string_view kSeasonFileFields[] = {"v", "updated", "seasons"};

// A field of the wrong type counts as missing.
std::string text(const json &object, const char *name) {
    if (!object.is_object()) return "";
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

// 2 to 24 characters of a-z, 0-9 and "-".
bool isSeasonId(const json &value) {
    if (!value.is_string()) return false;
    const std::string &id = value.get_ref<const std::string &>();
    return id.size() >= 2 && id.size() <= 24 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
           });
}

// "#" and six hexadecimal digits, either case.
bool isColour(const json &value) {
    if (!value.is_string()) return false;
    const std::string &colour = value.get_ref<const std::string &>();
    return colour.size() == 7 && colour[0] == '#' && std::all_of(colour.begin() + 1, colour.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

SeasonEntry entryFromJson(const json &value) {
    SeasonEntry entry;
    // The whole entry is kept, so fields this code does not know survive seasonFileJson.
    entry.fields = value;
    entry.id = text(value, "id");
    entry.name = text(value, "name");
    entry.kind = text(value, "kind");
    entry.from = text(value, "from");
    entry.to = text(value, "to");
    if (auto dates = value.find("dates"); dates != value.end() && dates->is_array()) {
        // Set even when the list is empty or every pair below is dropped: an entry with "dates":
        // [] then has no window at all and does not fall back to from and to.
        entry.hasDates = true;
        for (const json &pair : *dates)
            if (pair.is_array() && pair.size() >= 2 && pair[0].is_string() && pair[1].is_string())
                entry.dates.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    }
    entry.motif = text(value, "motif");
    entry.particles = text(value, "particles");
    entry.tagline = text(value, "tagline");
    if (auto palette = value.find("palette"); palette != value.end())
        entry.palette = {text(*palette, "base"), text(*palette, "deep"), text(*palette, "light"),
                         text(*palette, "accent"), text(*palette, "glow")};
    return entry;
}

} // namespace

const SeasonFile &builtinSeasonFile() {
    // Built once, on the first call; callers share this object, while chooseSeasonValue returns a
    // copy of it.
    static const SeasonFile file = seasonFileFromJson(builtinJson());
    return file;
}

// Checks the minimum for use: the version, and each entry's id, name and base colour. One bad
// entry refuses the whole file. The kind and the dates are not checked; an entry without a usable
// kind or window passes and is simply not active.
bool isValidSeasonFile(const json &value) {
    if (!value.is_object()) return false;
    auto v = value.find("v");
    auto seasons = value.find("seasons");
    if (v == value.end() || !v->is_number() || *v != 1) return false;
    if (seasons == value.end() || !seasons->is_array()) return false;
    for (const json &entry : *seasons) {
        if (!entry.is_object()) return false;
        auto id = entry.find("id"), name = entry.find("name"), palette = entry.find("palette");
        if (id == entry.end() || !isSeasonId(*id)) return false;
        if (name == entry.end() || !name->is_string()) return false;
        if (palette == entry.end() || !palette->is_object()) return false;
        auto base = palette->find("base");
        if (base == palette->end() || !isColour(*base)) return false;
    }
    return true;
}

// Does not copy v: the result keeps the default 1, the one version isValidSeasonFile lets through.
// A value that is not an object gives a file with no seasons.
SeasonFile seasonFileFromJson(const json &value) {
    SeasonFile file;
    file.updated = text(value, "updated");
    if (!value.is_object()) return file;
    if (auto seasons = value.find("seasons"); seasons != value.end() && seasons->is_array())
        for (const json &entry : *seasons)
            if (entry.is_object()) file.seasons.push_back(entryFromJson(entry));
    return file;
}

json seasonFileJson(const SeasonFile &file) {
    // An explicit array, so that a file without seasons is written as [] and not as null, which
    // isValidSeasonFile would refuse.
    json seasons = json::array();
    // Written from fields: a change to name, dates or another member of an entry does not reach
    // the output unless fields is changed too.
    for (const SeasonEntry &entry : file.seasons) seasons.push_back(entry.fields);
    json out = {{"v", file.v}, {"seasons", std::move(seasons)}};
    if (!file.updated.empty()) out["updated"] = file.updated;
    return out;
}

namespace {

// Dates in YYYY-MM-DD form compare correctly as strings. Against the built-in 2026-11-28, a copy
// dated 2026-11-27 gives way and one dated 2026-11-28 is used.
SeasonFile chooseSeasonValue(const json &value) {
    const SeasonFile &builtin = builtinSeasonFile();
    if (!isValidSeasonFile(value)) return builtin;
    // Without `updated` (or with one of the wrong type) a file never counts as new enough.
    auto updated = value.find("updated");
    if (updated == value.end() || !updated->is_string() || updated->get_ref<const std::string &>() < builtin.updated)
        return builtin;
    return seasonFileFromJson(value);
}

} // namespace

SeasonFile chooseSeasonFile(const std::optional<std::string> &stored) {
    if (!stored) return builtinSeasonFile();
    return chooseSeasonValue(glintara::parseStoredRecord(*stored, kSeasonFileFields).value);
}

SeasonFile loadSeasonFile(glintara::Storage &storage) {
    return chooseSeasonValue(glintara::loadStoredRecord(storage, kSeasonFileName, kSeasonFileFields).value);
}

} // namespace nimbra
