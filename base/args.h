#pragma once
#include <span>
#include <string_view>
#include <vector>

namespace glintara {

// A flag a program knows and how many words after it are its value: 0 for a switch.
struct Flag {
    std::string_view name;
    int words = 1;
};

struct FlagSet {
    std::span<const Flag> flags;
    bool once = false;           // a flag given a second time is refused
    bool dashesEndFlags = false; // "--" hands every word after it on untouched
};

// One word of a command line, read against a FlagSet, with the words it took.
struct Arg {
    enum class Kind {
        Positional, // a word not starting with "--"
        Flag,       // a known flag, `values` its words
        Unknown,    // a word starting with "--" that the set does not know
        Missing,    // a known flag with too few words after it
        Repeated,   // a known flag again, in a set that takes each once
        Rest,       // "--", `values` every word after it
    };
    Kind kind;
    std::string_view word;
    std::span<const std::string_view> values;
};

// The words after the program's name.
std::vector<std::string_view> argWords(int argc, char **argv);

// Every word in order, each flag with its values. Nothing is refused here: each program
// words its own errors, so it meets them in the order they were typed.
std::vector<Arg> readArgs(std::span<const std::string_view> words, const FlagSet &set);

} // namespace glintara
