// Where the window may go: it shows the game's private origin and nothing else.
#pragma once

#include <string_view>

namespace glintara {

enum class NavigationVerdict {
    Stay,        // load it in the window
    OpenOutside, // hand it to open_url, whose allow-list decides
    Drop,        // ignore it
};

// A navigation of any frame to `uri`. Only addresses of the private origin (and
// the blank and srcdoc documents frames start with) load; an http(s), mailto or
// tel link the player clicked goes to the desktop's handler; the rest is dropped.
NavigationVerdict judgeNavigation(std::string_view uri, bool playerClicked);

// A request for a new window: never one; a clicked outside link is opened outside.
NavigationVerdict judgeNewWindow(std::string_view uri, bool playerClicked);

} // namespace glintara
