/*
 * Turns a command line into typed Arg entries in one left-to-right pass. argWords makes the views,
 * readArgs classifies them against a FlagSet, and askedFor scans such a list for help or version
 * on its own. The results hold views, so the argument text must outlive them.
 */
#include "base/args.h"

#include <algorithm>

namespace glintara {

std::vector<std::string_view> argWords(int argc, char **argv) {
    // With argc 0 the range below would start past its end.
    if (argc < 1) return {};
    return {argv + 1, argv + argc};
}

std::vector<Arg> readArgs(std::span<const std::string_view> words, const FlagSet &set) {
    std::vector<Arg> args;
    std::vector<std::string_view> seen;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        if (word == "--" && set.dashesEndFlags) {
            std::span<const std::string_view> rest = words.subspan(i + 1);
            args.push_back({Arg::Kind::Rest, word, {rest.begin(), rest.end()}});
            break;
        }
        if (!word.starts_with("--")) {
            args.push_back({Arg::Kind::Positional, word, {}});
            continue;
        }
        std::size_t equals = word.find('=');
        std::string_view name = word.substr(0, equals);
        auto flag = std::find_if(set.flags.begin(), set.flags.end(), [&](const Flag &f) { return f.name == name; });
        bool joined = equals != std::string_view::npos;
        // A switch written with "=value" must stop here: 0 wanted words minus one joined value
        // would wrap around in the unsigned subtraction below.
        if (flag == set.flags.end() || (joined && flag->words == 0)) {
            args.push_back({Arg::Kind::Unknown, word, {}});
            continue;
        }
        bool again = set.once && std::find(seen.begin(), seen.end(), name) != seen.end();
        seen.push_back(name);
        std::vector<std::string_view> values;
        if (joined) values.push_back(word.substr(equals + 1));
        std::size_t wanted = static_cast<std::size_t>(flag->words) - values.size();
        // Following words are taken as they stand, even ones starting with "--". For a two-word
        // flag, "--size=3" at the end gives wanted 1, count 0, hence Missing.
        std::size_t count = std::min(wanted, words.size() - i - 1);
        values.insert(values.end(), words.begin() + static_cast<std::ptrdiff_t>(i + 1),
                      words.begin() + static_cast<std::ptrdiff_t>(i + 1 + count));
        Arg::Kind kind = again ? Arg::Kind::Repeated : count < wanted ? Arg::Kind::Missing : Arg::Kind::Flag;
        args.push_back({kind, name, std::move(values)});
        // A repeated flag skips its values too, so they don't turn up as positionals.
        i += count;
    }
    return args;
}

Asked askedFor(std::span<const std::string_view> words) {
    for (std::string_view word : words) {
        if (word == "--") break;
        if (word == "--help" || word == "-h") return Asked::Help;
        if (word == "--version") return Asked::Version;
    }
    return Asked::Run;
}

} // namespace glintara
