// glintara-meta: the meta layer's calendar, catalogue, track, wallet, key and
// sync rules from the command line, for operators planning season files and for
// cross-checks. One JSON document on standard output; bad input gets one line
// on standard error and exit status 2.
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/meta/commands.h"
#include "cli/quote_input.h"

namespace glintara_meta {

int fail(std::string_view message) {
    std::cerr << "glintara-meta: " << message << "\n";
    return 2;
}

int print(const nlohmann::json &doc) {
    std::cout << doc.dump() << "\n";
    return 0;
}

std::string quote(std::string_view text) { return glintara::quoteInput(text); }

} // namespace glintara_meta

namespace {

constexpr const char *kUsage = "usage: glintara-meta season DAY [FILE] | catalogue [FILE] [--slots one] | "
                               "track DAY [FILE] [--slots one] [--coins NAME] | wallet < INPUT | key normalise TEXT | "
                               "key display KEY | newer A B | merge < INPUT";

struct Command {
    std::string_view name;
    int (*run)(glintara_meta::Args);
};

constexpr Command kCommands[] = {
    {"season", glintara_meta::season}, {"catalogue", glintara_meta::catalogue},
    {"track", glintara_meta::track},   {"wallet", glintara_meta::wallet},
    {"key", glintara_meta::key},       {"newer", glintara_meta::newer},
    {"merge", glintara_meta::merge},
};

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return glintara_meta::fail(kUsage);
    for (const Command &command : kCommands)
        if (args[0] == command.name) return command.run(glintara_meta::Args(args).subspan(1));
    return glintara_meta::fail("unknown subcommand " + glintara_meta::quote(args[0]) + "; " + kUsage);
}
