// glintara-meta: the meta layer's calendar, catalogue, track, wallet, key and
// sync rules from the command line, for operators planning season files and for
// cross-checks. One JSON document on standard output; bad input gets one line
// on standard error and exit status 2.
#include <iostream>
#include <string_view>
#include <vector>

#include "base/args.h"
#include "cli/meta/commands.h"
#include "cli/quote_input.h"

namespace glintara::metacli {

int fail(std::string_view message) {
    std::cerr << "glintara-meta: " << message << "\n";
    return 2;
}

int print(const nlohmann::json &doc) {
    std::cout << doc.dump() << "\n";
    return 0;
}

std::string quote(std::string_view text) { return quoteInput(text); }

namespace {

constexpr const char *kUsage = "usage: glintara-meta season DAY [FILE] | catalogue [FILE] [--slots one] | "
                               "track DAY [FILE] [--slots one] [--coins NAME] | wallet < INPUT | key normalise TEXT | "
                               "key display KEY | newer A B | merge < INPUT";

struct Command {
    std::string_view name;
    int (*run)(Args);
};

constexpr Command kCommands[] = {
    {"season", season}, {"catalogue", catalogue}, {"track", track}, {"wallet", wallet},
    {"key", key},       {"newer", newer},         {"merge", merge},
};

int run(Args args) {
    if (args.empty()) return fail(kUsage);
    for (const Command &command : kCommands)
        if (args[0] == command.name) return command.run(args.subspan(1));
    return fail("unknown subcommand " + quote(args[0]) + "; " + kUsage);
}

} // namespace
} // namespace glintara::metacli

int main(int argc, char **argv) { return glintara::metacli::run(glintara::argWords(argc, argv)); }
