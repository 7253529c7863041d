#include "base/args.h"

#include <algorithm>

namespace glintara {

std::vector<std::string_view> argWords(int argc, char **argv) {
    if (argc < 1) return {};
    return {argv + 1, argv + argc};
}

std::vector<Arg> readArgs(std::span<const std::string_view> words, const FlagSet &set) {
    std::vector<Arg> args;
    std::vector<std::string_view> seen;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        if (word == "--" && set.dashesEndFlags) {
            args.push_back({Arg::Kind::Rest, word, words.subspan(i + 1)});
            break;
        }
        if (!word.starts_with("--")) {
            args.push_back({Arg::Kind::Positional, word, {}});
            continue;
        }
        auto flag = std::find_if(set.flags.begin(), set.flags.end(), [&](const Flag &f) { return f.name == word; });
        if (flag == set.flags.end()) {
            args.push_back({Arg::Kind::Unknown, word, {}});
            continue;
        }
        bool again = set.once && std::find(seen.begin(), seen.end(), word) != seen.end();
        seen.push_back(word);
        std::size_t wanted = static_cast<std::size_t>(flag->words);
        std::size_t count = std::min(wanted, words.size() - i - 1);
        Arg::Kind kind = again ? Arg::Kind::Repeated : count < wanted ? Arg::Kind::Missing : Arg::Kind::Flag;
        args.push_back({kind, word, words.subspan(i + 1, count)});
        i += count;
    }
    return args;
}

} // namespace glintara
