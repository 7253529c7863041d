// season, catalogue and track: the calendar and what it builds, for one day
// and one season file.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/args.h"
#include "cli/meta/commands.h"
#include "meta/catalogue.h"
#include "meta/json_text.h"
#include "meta/season_calendar.h"
#include "meta/season_file.h"
#include "meta/track.h"

namespace glintara::metacli {

namespace {

using nlohmann::json;

// The words of a command line: positional arguments and the two options.
struct Line {
    // Views into the command line's words, not copies, so those words must outlive the Line.
    std::vector<std::string_view> positional;
    bool oneSlot = false;
    // Unset when the option is not given; track hands it on to buildTrack either way.
    std::optional<std::string> coins;
    std::string error; // set when the line is bad
};

// Each command passes its own list to readLine, which makes --coins an option of track alone;
// season passes an empty list.
constexpr Flag kCatalogueFlags[] = {{"--slots"}};
constexpr Flag kTrackFlags[] = {{"--slots"}, {"--coins"}};

// Takes one word into `line`; what is wrong with it, or nothing.
std::string take(const Arg &arg, Line &line) {
    if (arg.kind == Arg::Kind::Positional) {
        line.positional.push_back(arg.word);
        return "";
    }
    if (arg.kind == Arg::Kind::Unknown) return "unknown option " + quote(arg.word);
    if (arg.kind == Arg::Kind::Repeated) return std::string(arg.word) + " given twice";
    std::optional<std::string_view> value;
    // Only a word of kind Flag has a value to read. For another kind that gets this far the value
    // stays unset, and both options below refuse that.
    if (arg.kind == Arg::Kind::Flag) value = arg.values[0];
    if (arg.word == "--slots") {
        // Set before the value is checked; this has no effect on a bad line, because the commands
        // return on its error before they choose the slots.
        line.oneSlot = true;
        return value == "one" ? "" : "--slots takes the value one, not " + (value ? quote(*value) : "nothing");
    }
    // Whatever is not --slots is taken for --coins here, so a third option in the flag lists needs
    // its own branch above this line.
    if (!value || value->empty()) return "--coins needs a NAME";
    line.coins = std::string(*value);
    return "";
}

// Stops at the first bad word, so the error is about the leftmost one and later words are not
// looked at. With once set, a second use of an option arrives as Repeated.
Line readLine(Args words, std::span<const Flag> flags) {
    Line line;
    for (const Arg &arg : readArgs(words, {.flags = flags, .once = true})) {
        line.error = take(arg, line);
        if (!line.error.empty()) break;
    }
    return line;
}

std::optional<std::string> readFile(std::string_view path) {
    // The path is copied because fopen needs a terminating zero, which a string_view does not
    // promise.
    std::FILE *file = std::fopen(std::string(path).c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    // fread returns 0 at the end of the file and on an error alike, so the loop cannot tell them
    // apart. The flag has to be read before fclose, after which the file may no longer be used.
    bool failed = std::ferror(file);
    std::fclose(file);
    // A text cut short by a read error is dropped, not passed on as if it were whole.
    if (failed) return std::nullopt;
    return text;
}

// The season file at `path`, or the built-in one when there is no path;
// on failure `error` says why.
std::optional<nimbra::SeasonFile> loadSeasonFile(std::optional<std::string_view> path, std::string &error) {
    if (!path) return nimbra::builtinSeasonFile();
    std::optional<std::string> text = readFile(*path);
    if (!text) {
        error = "cannot read " + quote(*path);
        return std::nullopt;
    }
    // A parse failure comes back as a discarded value, which must be tested before the value is
    // used.
    json value = nimbra::parseJsonText(*text);
    if (value.is_discarded()) {
        error = quote(*path) + " is not JSON, or is nested too deeply";
        return std::nullopt;
    }
    // Has to come before seasonFileFromJson, which is handed only values that passed this check.
    if (!nimbra::isValidSeasonFile(value)) {
        error = quote(*path) + " is not a season file";
        return std::nullopt;
    }
    return nimbra::seasonFileFromJson(value);
}

// 12:00 local time of DAY, a real date written YYYY-MM-DD.
std::optional<nimbra::Instant> readDay(std::string_view day, std::string &error) {
    // The form is checked first, so localNoon sees only day keys; a failure of either gives the
    // same error.
    std::optional<nimbra::Instant> noon = nimbra::isDayKey(day) ? nimbra::localNoon(day) : std::nullopt;
    if (!noon) error = "bad DAY " + quote(day) + ", want a date YYYY-MM-DD";
    return noon;
}

// Returns a reference, so the one-slot list is static and outlives the call.
const std::vector<nimbra::LookSlot> &slotsFor(const Line &line) {
    static const std::vector<nimbra::LookSlot> kOneSlot = {{"board", "Boards", "board"}};
    return line.oneSlot ? kOneSlot : nimbra::gameSlots();
}

// Lets a command hand on an optional FILE word directly: past the end it gives nothing, which
// loadSeasonFile takes as the built-in file.
std::optional<std::string_view> at(const Line &line, size_t i) {
    return i < line.positional.size() ? std::optional(line.positional[i]) : std::nullopt;
}

} // namespace

int season(Args args) {
    Line line = readLine(args, {});
    if (!line.error.empty()) return fail("season: " + line.error);
    if (line.positional.empty() || line.positional.size() > 2) return fail("season: usage: season DAY [FILE]");
    std::string error;
    auto day = readDay(line.positional[0], error);
    if (!day) return fail("season: " + error);
    auto file = loadSeasonFile(at(line, 1), error);
    if (!file) return fail("season: " + error);
    auto active = nimbra::activeSeason(*file, *day);
    auto next = nimbra::nextEvent(*file, *day);
    // Both keys are printed even when there is nothing to tell: with no active season and no next
    // event the document holds two nulls.
    return print({{"season", active ? nimbra::activeSeasonJson(*active) : json(nullptr)},
                  {"next", next ? json{{"id", next->season.id}, {"inDays", next->inDays}} : json(nullptr)}});
}

int catalogue(Args args) {
    Line line = readLine(args, kCatalogueFlags);
    if (!line.error.empty()) return fail("catalogue: " + line.error);
    if (line.positional.size() > 1) return fail("catalogue: usage: catalogue [FILE] [--slots one]");
    std::string error;
    // FILE is the first word here, at index 0; in season and track it follows DAY, at index 1.
    auto file = loadSeasonFile(at(line, 0), error);
    if (!file) return fail("catalogue: " + error);
    json items = json::array();
    for (const nimbra::CatalogueItem &item : nimbra::buildCatalogue(slotsFor(line), file->seasons))
        items.push_back(nimbra::catalogueItemJson(item));
    return print(items);
}

int track(Args args) {
    Line line = readLine(args, kTrackFlags);
    if (!line.error.empty()) return fail("track: " + line.error);
    if (line.positional.empty() || line.positional.size() > 2)
        return fail("track: usage: track DAY [FILE] [--slots one] [--coins NAME]");
    std::string error;
    auto day = readDay(line.positional[0], error);
    if (!day) return fail("track: " + error);
    auto file = loadSeasonFile(at(line, 1), error);
    if (!file) return fail("track: " + error);
    // Starts as an array, not as a null value, so a day without an active season prints [] with
    // status 0.
    json tiers = json::array();
    if (auto active = nimbra::activeSeason(*file, *day))
        for (const nimbra::TrackTier &tier : nimbra::buildTrack(*active, slotsFor(line), line.coins))
            tiers.push_back(nimbra::trackTierJson(tier));
    return print(tiers);
}

} // namespace glintara::metacli
