// glintara: the desktop program. One window, one web view, the front-end
// served from the assets compiled into this executable.
#include <cstdio>
#include <string_view>
#include <vector>

#include "base/args.h"
#include "base/help_answer.h"
#include "src/start.h"
#include "src/update/build_facts.h"

#ifdef GLINTARA_PROBE
constexpr bool kTestBuild = true;
#else
constexpr bool kTestBuild = false;
#endif

// --help, and the manual page (help2man reads it).
constexpr std::string_view kHelp =
    "Usage: glintara [OPTION]\n"
    "Plays glintara: Vuzur Ozidu, a match-3 puzzle game from nimbra. Swap neighbouring pieces\n"
    "to line up three or more, across thousands of generated levels in eight looks. The game\n"
    "opens in its own window; progress is kept in the user's data folder.\n"
    "\n"
    "Options:\n"
    "  -h, --help                    show this help and exit\n"
    "      --version                 show the version and exit\n"
    "\n"
    "Exit status: 0 when the window is closed, 1 when the game could not start, 2 on any other\n"
    "argument.\n";

int main(int argc, char **argv) {
    std::vector<std::string_view> words = glintara::argWords(argc, argv);
    // Answered before GTK starts, so they work without a display.
    if (auto answered = glintara::answerHelpOrVersion(words, "glintara", glintara::update::buildFacts().version, kHelp))
        return *answered;
    if (!words.empty()) {
        std::fputs("glintara: takes no arguments but --help and --version\n", stderr);
        return 2;
    }
    return glintara::start(glintara::embeddedAssets(), glintara::embeddedIcons(), kTestBuild);
}
