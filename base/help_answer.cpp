/*
 * Prints the help or version text askedFor finds requested and returns an exit status for the
 * caller.
 */
#include "base/help_answer.h"

#include <cstdio>

#include "base/args.h"

namespace glintara {

std::optional<int> answerHelpOrVersion(std::span<const std::string_view> words, std::string_view program,
                                       std::string_view version, std::string_view help) {
    switch (askedFor(words)) {
    case Asked::Run: return std::nullopt;
    case Asked::Help: std::fwrite(help.data(), 1, help.size(), stdout); break;
    case Asked::Version:
        // The precision bounds each view, which need not end in a zero byte.
        std::printf("%.*s %.*s\n", static_cast<int>(program.size()), program.data(), static_cast<int>(version.size()),
                    version.data());
        break;
    }
    // Buffered output may fail only when flushed; that gives status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace glintara
