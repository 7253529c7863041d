// glintara-meta: the meta layer's calendar, catalogue, track, wallet, key and
// sync rules from the command line, for operators planning season files and for
// cross-checks. One JSON document on standard output; bad input gets one line
// on standard error and exit status 2.
#include <iostream>
#include <string_view>
#include <vector>

#include "base/args.h"
#include "base/help_answer.h"
#include "cli/meta/commands.h"
#include "cli/quote_input.h"
#include "generated/version.h"

namespace glintara::metacli {

// Writes the message unchanged, so outside text should go through quote beforehand to keep the
// error on one line.
int fail(std::string_view message) {
    std::cerr << "glintara-meta: " << message << "\n";
    return 2;
}

// dump without an indent puts the document on a single line, whatever its depth.
int print(const nlohmann::json &doc) {
    std::cout << doc.dump() << "\n";
    return 0;
}

// Forwards to the quoting that glintara-engine also uses, so both tools show bad input alike and
// the command sources need only commands.h.
std::string quote(std::string_view text) { return quoteInput(text); }

namespace {

// Printed through fail, alone or after the reason, so it has no line breaks.
constexpr const char *kUsage = "usage: glintara-meta season DAY [FILE] | catalogue [FILE] [--slots one] | "
                               "track DAY [FILE] [--slots one] [--coins NAME] | wallet < INPUT | key normalise TEXT | "
                               "key display KEY | newer A B | merge < INPUT";

// --help, and the manual page (help2man reads it).
constexpr std::string_view kHelp =
    "Usage: glintara-meta COMMAND [ARGUMENT...]\n"
    "Runs the meta layer's rules of glintara from the command line: the season calendar,\n"
    "catalogue and reward track, the wallet, player keys and the merge of a sync answer, for\n"
    "operators planning season files and for cross-checks. Prints one JSON document on\n"
    "standard output.\n"
    "\n"
    "Commands:\n"
    "  season DAY [FILE]             the season active on DAY (YYYY-MM-DD) and the next one\n"
    "  catalogue [FILE]              every cosmetic item of the season file\n"
    "  track DAY [FILE]              the reward track of the season active on DAY\n"
    "  wallet                        applies {\"stored\", \"ops\"} from standard input\n"
    "  key normalise TEXT            the player key TEXT in its stored form, or null\n"
    "  key display KEY               the key as players read it\n"
    "  newer A B                     whether version A is newer than B\n"
    "  merge                         merges {\"wallet\", \"sent\", \"join\", \"response\"} from\n"
    "                                standard input\n"
    "FILE is a season file; without one the built-in calendar is read.\n"
    "\n"
    "Options:\n"
    "      --slots=one               catalogue and track: only the board slot\n"
    "      --coins=NAME              track: the name of the season's coins\n"
    "  -h, --help                    show this help and exit\n"
    "      --version                 show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 2 on bad input (one line on standard error).\n";

// All subcommands share one signature, which is what lets a plain function pointer stand for any
// of them.
struct Command {
    std::string_view name;
    int (*run)(Args);
};

// A new subcommand needs a row here and a declaration in commands.h. kUsage and kHelp are written
// by hand and do not follow this table.
constexpr Command kCommands[] = {
    {"season", season}, {"catalogue", catalogue}, {"track", track}, {"wallet", wallet},
    {"key", key},       {"newer", newer},         {"merge", merge},
};

// Compares the first word exactly with each name in turn. The command gets the rest, so for "newer
// A B" the function newer sees two words, A and B, and checks their count itself.
int run(Args args) {
    if (args.empty()) return fail(kUsage);
    for (const Command &command : kCommands)
        if (args[0] == command.name) return command.run(args.subspan(1));
    return fail("unknown subcommand " + quote(args[0]) + "; " + kUsage);
}

} // namespace
} // namespace glintara::metacli

int main(int argc, char **argv) {
    // Owns the list over which run and the commands hold only spans, so it has to stay alive until
    // run returns.
    std::vector<std::string_view> words = glintara::argWords(argc, argv);
    // Comes before run, so a request for help or the version is not mistaken for a subcommand. An
    // empty answer means to go on.
    if (auto answered =
            glintara::answerHelpOrVersion(words, "glintara-meta", glintara::kVersion, glintara::metacli::kHelp))
        return *answered;
    return glintara::metacli::run(words);
}
