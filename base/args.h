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
// "--name=value" reads as "--name value": `word` is then "--name" and the first value the
// text after "="; a flag of two words takes its second from the next word.
struct Arg {
    enum class Kind {
        Positional, // a word not starting with "--"
        Flag,       // a known flag, `values` its words
        Unknown,    // a word starting with "--" that the set does not know, or a switch given "=value"
        Missing,    // a known flag with too few words after it
        Repeated,   // a known flag again, in a set that takes each once
        Rest,       // "--", `values` every word after it
    };
    Kind kind;
    std::string_view word;
    std::vector<std::string_view> values; // views into the words read
};

// The words after the program's name.
std::vector<std::string_view> argWords(int argc, char **argv);

// Every word in order, each flag with its values. Nothing is refused here: each program
// words its own errors, so it meets them in the order they were typed.
std::vector<Arg> readArgs(std::span<const std::string_view> words, const FlagSet &set);

// What the command line asks before anything else is read: the first of "--help", "-h" and
// "--version" before a "--" wins, wherever it stands, so `tool cmd --help` helps too.
enum class Asked { Run, Help, Version };
Asked askedFor(std::span<const std::string_view> words);

} // namespace glintara
