#include "base/args.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace glintara {
namespace {

const char *kindName(Arg::Kind kind) {
    switch (kind) {
    case Arg::Kind::Positional: return "pos";
    case Arg::Kind::Flag: return "flag";
    case Arg::Kind::Unknown: return "unknown";
    case Arg::Kind::Missing: return "missing";
    case Arg::Kind::Repeated: return "repeated";
    case Arg::Kind::Rest: return "rest";
    }
    return "?";
}

// Each item as "kind:word", each of its values after an '='.
std::string readOut(std::vector<std::string_view> words, const FlagSet &set) {
    std::string out;
    for (const Arg &arg : readArgs(words, set)) {
        out += std::string(out.empty() ? "" : " ") + kindName(arg.kind) + ":" + std::string(arg.word);
        for (std::string_view value : arg.values) out.append("=").append(value);
    }
    return out;
}

TEST(ReadArgs, SortsEveryWordInTheOrderTyped) {
    constexpr Flag kFlags[] = {{"--out"}, {"--fast", 0}, {"--daily", 2}};
    const FlagSet any{.flags = kFlags}, once{.flags = kFlags, .once = true},
        dashes{.flags = kFlags, .dashesEndFlags = true};
    struct Case {
        std::vector<std::string_view> words;
        const FlagSet &set;
        std::string read;
    } cases[] = {
        {{}, any, ""},
        {{"a", "--out", "x", "b"}, any, "pos:a flag:--out=x pos:b"},
        // A value is the next word whatever it looks like.
        {{"--out", "--fast", "--fast"}, any, "flag:--out=--fast flag:--fast"},
        {{"--out", "", "-4"}, any, "flag:--out= pos:-4"},
        {{"--daily", "d1", "d2", "z"}, any, "flag:--daily=d1=d2 pos:z"},
        // An unknown flag does not stop the reading, nor take a value.
        {{"--colour", "red", "--fast"}, any, "unknown:--colour pos:red flag:--fast"},
        {{"--", "x"}, any, "unknown:-- pos:x"},
        {{"a", "--out"}, any, "pos:a missing:--out"},
        {{"--daily", "d1"}, any, "missing:--daily=d1"},
        {{"--out", "x", "--out", "y"}, any, "flag:--out=x flag:--out=y"},
        {{"--out", "x", "--out", "y"}, once, "flag:--out=x repeated:--out=y"},
        // Given twice is the fault even when the second has no value.
        {{"--fast", "--out", "x", "--out"}, once, "flag:--fast flag:--out=x repeated:--out"},
        {{"a", "--fast", "--", "--out", "--x"}, dashes, "pos:a flag:--fast rest:--=--out=--x"},
        {{"--out", "--", "--"}, dashes, "flag:--out=-- rest:--"},
        // "--name=value" reads as "--name value"; only the first "=" splits.
        {{"--out=x", "b"}, any, "flag:--out=x pos:b"},
        {{"--out=", "b"}, any, "flag:--out= pos:b"},
        {{"--out=a=b"}, any, "flag:--out=a=b"},
        {{"--daily=d1", "d2", "z"}, any, "flag:--daily=d1=d2 pos:z"},
        {{"--daily=d1"}, any, "missing:--daily=d1"},
        {{"--out=x", "--out", "y"}, once, "flag:--out=x repeated:--out=y"},
        // A switch has no value to give, and an unknown name stays the word typed.
        {{"--fast=yes", "--fast"}, any, "unknown:--fast=yes flag:--fast"},
        {{"--colour=red"}, any, "unknown:--colour=red"},
        {{"--=x"}, any, "unknown:--=x"},
        {{"--", "--out=x"}, dashes, "rest:--=--out=x"},
    };
    for (const Case &c : cases) {
        std::string words;
        for (std::string_view w : c.words) words += std::string(w) + " ";
        EXPECT_EQ(readOut(c.words, c.set), c.read) << words;
    }
}

TEST(AskedFor, HelpOrVersionAnywhereBeforeTheDashes) {
    struct Case {
        std::vector<std::string_view> words;
        Asked asked;
    } cases[] = {
        {{}, Asked::Run},
        {{"play", "x"}, Asked::Run},
        {{"--help"}, Asked::Help},
        {{"-h"}, Asked::Help},
        {{"--version"}, Asked::Version},
        {{"level", "1", "--help"}, Asked::Help},
        {{"--version", "--help"}, Asked::Version},
        {{"-h", "--version"}, Asked::Help},
        // After "--" the words belong to someone else.
        {{"command", "--", "--help"}, Asked::Run},
        // Only the exact words: neither a joined value nor a look-alike.
        {{"--help=1", "--versions", "-help", "-v"}, Asked::Run},
    };
    for (const Case &c : cases) {
        std::string words;
        for (std::string_view w : c.words) words += std::string(w) + " ";
        EXPECT_EQ(askedFor(c.words), c.asked) << words;
    }
}

TEST(ReadArgs, WordsAreThoseAfterTheProgramName) {
    char program[] = "tool", a[] = "--out", b[] = "x";
    char *argv[] = {program, a, b, nullptr};
    EXPECT_EQ(argWords(3, argv), (std::vector<std::string_view>{"--out", "x"}));
    EXPECT_TRUE(argWords(1, argv).empty());
    EXPECT_TRUE(argWords(0, argv).empty());
}

} // namespace
} // namespace glintara
