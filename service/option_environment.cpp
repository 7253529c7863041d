/*
 * Translates environment variables into command-line words, so they go through the same parser and
 * checks as typed ones. The caller's flag list drives both the lookup and the help text.
 */
#include "service/option_environment.h"

namespace glintara::service {
namespace {

bool hasVariable(const Flag &flag) { return flag.name != "--help" && flag.name != "--version"; }

} // namespace

std::string environmentName(std::string_view flag) {
    std::string name = "GLINTARA_";
    // Clearing bit 0x20 turns 'a' (0x61) into 'A' (0x41). It is right for letters only, so flag
    // names must be made of letters and dashes.
    for (char c : flag.substr(flag.find_first_not_of('-'))) name += c == '-' ? '_' : static_cast<char>(c & ~0x20);
    return name;
}

std::variant<std::vector<std::string>, std::string>
environmentWords(std::span<const Flag> flags, const std::function<const char *(const char *)> &lookup) {
    std::vector<std::string> words;
    for (const Flag &flag : flags) {
        if (!hasVariable(flag)) continue;
        const std::string name = environmentName(flag.name);
        const char *value = lookup(name.c_str());
        if (!value) continue;
        const std::string_view text = value;
        // An empty value is passed on for the parser to judge, whereas an empty switch means off
        // and adds no word.
        if (flag.words != 0) {
            words.insert(words.end(), {std::string(flag.name), std::string(text)});
        } else if (text == "1" || text == "true" || text == "yes") {
            words.emplace_back(flag.name);
        } else if (!(text.empty() || text == "0" || text == "false" || text == "no")) {
            return name + " must be 1 or 0";
        }
    }
    return words;
}

std::string environmentHelp(std::span<const Flag> flags) {
    std::string text = "Every option may be set in the environment instead (a flag given here wins):\n";
    for (const Flag &flag : flags) {
        if (!hasVariable(flag)) continue;
        std::string name = environmentName(flag.name);
        // Pads names to a 40-character column, with one space kept after longer ones.
        text += "  " + name + std::string(name.size() < 40 ? 40 - name.size() : 1, ' ') + std::string(flag.name) + "\n";
    }
    return text;
}

} // namespace glintara::service
