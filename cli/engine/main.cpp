// glintara-engine: the engine from the command line, for debugging, replays
// and cross-checks. Prints one JSON document on standard output; bad input
// gets a one-line message on standard error and exit status 2.
#include <iostream>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/args.h"
#include "base/help_answer.h"
#include "base/whole_number.h"
#include "cli/quote_input.h"
#include "cli/look_ids.h"
#include "cli/engine/play_script.h"
#include "game/config/engine_json.h"
#include "game/config/level_for.h"
#include "generated/version.h"

namespace glintara::enginecli {
namespace {

using nlohmann::json;
using Args = std::span<const std::string_view>;

// Kept to one line because fail prints it whole behind the program's name. It stands alone when no
// command is given and follows the reason when the command is unknown.
constexpr const char *kUsage =
    "usage: glintara-engine level N AUDIENCE SEED ADJUST | look LOOKID N | daily LOOKID YYYY-MM-DD | play < SCRIPT";

// --help, and the manual page (help2man reads it).
constexpr std::string_view kHelp =
    "Usage: glintara-engine COMMAND [ARGUMENT...]\n"
    "Runs the match-3 engine of glintara from the command line, for debugging, replays and\n"
    "cross-checks. Prints one JSON document on standard output.\n"
    "\n"
    "Commands:\n"
    "  level N AUDIENCE SEED ADJUST  the generated level N for AUDIENCE (kids, teen or adult),\n"
    "                                SEED and the difficulty ADJUST (-100000 to 100000)\n"
    "  look LOOKID N                 level N as the look LOOKID plays it\n"
    "  daily LOOKID YYYY-MM-DD       the daily level of that look and day\n"
    "  play                          plays the script on standard input, an object with\n"
    "                                \"level\" and \"actions\" (swap, smash, bonus, shuffle),\n"
    "                                and prints the final board and every step\n"
    "\n"
    "Options:\n"
    "  -h, --help                    show this help and exit\n"
    "      --version                 show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 2 on bad input (one line on standard error).\n";

// Gives back the exit status so that a caller can write its refusal as one return statement; the 2
// then travels up through run to main.
int fail(std::string_view message) {
    std::cerr << "glintara-engine: " << message << "\n";
    return 2;
}

// dump without an indent keeps the document on one line, and the 0 becomes the exit status.
int print(const json &doc) {
    std::cout << doc.dump() << "\n";
    return 0;
}

// The words are read from left to right and the first bad one ends the command, so makeLevel runs
// only once all four have been read.
int runLevel(Args args) {
    if (args.size() != 4) return fail("level takes N AUDIENCE SEED ADJUST");
    std::optional<int> n = wholeNumber(args[0], 1, std::numeric_limits<int>::max());
    if (!n) return fail("N must be an integer of at least 1");
    auto audience = parseAudience(args[1]);
    if (!audience) return fail("AUDIENCE must be kids, teen or adult");
    // The type is spelled out because there are no bounds here from which it could be deduced.
    std::optional<int64_t> seed = wholeNumber<int64_t>(args[2]);
    if (!seed) return fail("SEED must be an integer");
    std::optional<int> adjust = wholeNumber(args[3], -100000, 100000);
    if (!adjust) return fail("ADJUST must be an integer from -100000 to 100000");
    return print(levelToJson(makeLevel(*n, *audience, *seed, *adjust)));
}

// The look is resolved before the number, so when both are bad the message is about LOOKID.
int runLook(Args args) {
    if (args.size() != 2) return fail("look takes LOOKID N");
    std::optional<GameConfig> config = withLook(gameConfig(), args[0]);
    if (!config) return fail("LOOKID must be one of " + lookIds());
    std::optional<int> n = wholeNumber(args[1], 1, std::numeric_limits<int>::max());
    if (!n) return fail("N must be an integer of at least 1");
    return print(levelToJson(levelFor(*config, *n)));
}

int runDaily(Args args) {
    if (args.size() != 2) return fail("daily takes LOOKID YYYY-MM-DD");
    std::optional<GameConfig> config = withLook(gameConfig(), args[0]);
    if (!config) return fail("LOOKID must be one of " + lookIds());
    // The parsed date is only a test: dailyLevel gets the word itself, so a bad date has to be
    // stopped here.
    if (!parseDate(args[1])) return fail("the date must be a calendar date written YYYY-MM-DD");
    return print(levelToJson(dailyLevel(*config, args[1])));
}

// The script is read whole, so its size is bounded too.
constexpr size_t kMaxScriptBytes = 16u << 20;

// playScript writes to standard output itself, so print is not used here. It writes nothing on bad
// input, which lets fail keep standard output empty.
int runPlay(Args args) {
    if (!args.empty()) return fail("play takes no arguments; it reads its script from standard input");
    // One byte more than the limit, to tell a full script from one that is too long: 16777216
    // bytes pass, while a longer script fills all 16777217 and is refused below.
    std::string text(kMaxScriptBytes + 1, '\0');
    std::cin.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A script shorter than the buffer ends the read early, so gcount gives the true length.
    // Without the cut the unused zero bytes would reach the JSON parser as part of the script.
    text.resize(static_cast<size_t>(std::cin.gcount()));
    if (text.size() > kMaxScriptBytes) return fail("the script is larger than 16 MB");
    std::optional<std::string> error = playScript(text, std::cout);
    return error ? fail(*error) : 0;
}

// Expects the command as the first word, so the program's name must already be gone. The command
// gets the words after its name, and its status is returned unchanged.
int run(Args words) {
    if (words.empty()) return fail(kUsage);
    const std::string_view command = words[0];
    Args args = words.subspan(1);
    if (command == "level") return runLevel(args);
    if (command == "look") return runLook(args);
    if (command == "daily") return runDaily(args);
    if (command == "play") return runPlay(args);
    return fail("unknown command " + quoteInput(command) + "; " + kUsage);
}

} // namespace
} // namespace glintara::enginecli

// The engine takes no flags beyond help and version: every other word is its command's, and a
// command refuses what it cannot read.
int main(int argc, char **argv) {
    // Must live until run returns, since the commands get only a span over this vector.
    std::vector<std::string_view> words = glintara::argWords(argc, argv);
    // Asked before any command is looked up; an empty answer means that the words are left for
    // run.
    if (auto answered =
            glintara::answerHelpOrVersion(words, "glintara-engine", glintara::kVersion, glintara::enginecli::kHelp))
        return *answered;
    return glintara::enginecli::run(words);
}
