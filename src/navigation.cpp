/*
 * Judges where an address may load: the private origin and the blank and srcdoc documents stay in
 * the window, and anything else is opened outside after a click or dropped.
 */
#include "src/navigation.h"

#include <string>

#include "base/host_names.h"

namespace glintara {
namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

NavigationVerdict outside(std::string_view uri, bool playerClicked) {
    if (!playerClicked) return NavigationVerdict::Drop;
    for (std::string_view scheme : {"http:", "https:", "mailto:", "tel:"})
        if (startsWith(uri, scheme)) return NavigationVerdict::OpenOutside;
    return NavigationVerdict::Drop;
}

} // namespace

NavigationVerdict judgeNavigation(std::string_view uri, bool playerClicked) {
    // The added slash ends the host, so a longer host name that merely begins with the origin's
    // text does not match.
    if (startsWith(uri, std::string(host_names::kOrigin) + "/")) return NavigationVerdict::Stay;
    if (uri == "about:blank" || uri == "about:srcdoc") return NavigationVerdict::Stay;
    return outside(uri, playerClicked);
}

// Never answers Stay, not even for the private origin.
NavigationVerdict judgeNewWindow(std::string_view uri, bool playerClicked) { return outside(uri, playerClicked); }

} // namespace glintara
