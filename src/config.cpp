/*
 * Fills the host's settings from build values, lets a test service take the place of the game
 * service, and checks the result. makeConfig comes first, applyTestService changes what it
 * returned, and checkConfig belongs after both so that it sees the final origins. The address
 * tests build on one another: a share link contains a folder, and a folder starts with an origin.
 */
#include "src/config.h"

#include <cstdlib>

#include "base/host_names.h"

// GLINTARA_VERSION, GLINTARA_SITE_ORIGIN, GLINTARA_SERVICE_ORIGIN and GLINTARA_SHARE_LINK are
// build settings (cmake/settings.cmake); the page is built with the same site and share link.

namespace glintara {

HostConfig makeConfig() {
    HostConfig c;
    c.identity = {"com.nimbra.glintara", "glintara", GLINTARA_VERSION, "glintara - a nimbra game", "nimbra"};
    c.window.label = "main";
    c.window.title = "glintara";
    c.window.width = 1100;
    c.window.height = 800;
    c.window.minWidth = 360;
    c.window.minHeight = 520;
    c.window.resizable = true;
    c.window.background = "#131824";
    c.serviceOrigin = GLINTARA_SERVICE_ORIGIN;
    c.connectOrigins = {c.serviceOrigin};
    // What the page opens (its openablePrefixes): the site's pages, sibling games among them,
    // and the messaging share link.
    c.linkAddresses = {GLINTARA_SITE_ORIGIN "/", GLINTARA_SHARE_LINK};
    c.grants["main"] = {std::string(host_names::kOpenUrl), std::string(host_names::kUpdateCheck),
                        std::string(host_names::kUpdateDownloadAndInstall), std::string(host_names::kUpdateDownload),
                        std::string(host_names::kUpdateInstall)};
    return c;
}

void applyTestService(HostConfig &c) {
    const char *service = std::getenv("GLINTARA_TEST_SERVICE");
    // Unset and empty both leave the config as it was.
    if (!service || !*service) return;
    c.serviceOrigin = service;
    // The list was built from the former origin and would still name it.
    c.connectOrigins = {c.serviceOrigin};
    // Permits http without demanding it; an https test service passes checkConfig as well.
    c.plainHttpService = true;
}

bool parseRgb(const std::string &text, Rgb &out) {
    if (text.size() != 7 || text[0] != '#') return false;
    int v[6];
    for (int i = 0; i < 6; ++i) {
        char ch = text[i + 1];
        if (ch >= '0' && ch <= '9') v[i] = ch - '0';
        else if (ch >= 'a' && ch <= 'f') v[i] = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') v[i] = ch - 'A' + 10;
        else return false;
    }
    // Two hex digits make one channel: "#131824" gives 1*16+3 = 19, 1*16+8 = 24 and 2*16+4 = 36.
    // On failure out is left untouched.
    out = {v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]};
    return true;
}

// An origin the policy header can carry as it is: the scheme, a host, nothing else.
static bool isOrigin(const std::string &origin, const std::string &prefix) {
    // The second test refuses a bare scheme with no host behind it.
    if (origin.rfind(prefix, 0) != 0 || origin.size() == prefix.size()) return false;
    for (size_t i = prefix.size(); i < origin.size(); ++i) {
        char ch = origin[i];
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '.' || ch == '-' || ch == ':';
        if (!ok) return false;
    }
    return true;
}

static bool isHttpsOrigin(const std::string &origin) { return isOrigin(origin, "https://"); }

// "https://host/folder/": an origin and a path ending in "/" (no query, no fragment).
static bool isFolderBelowOrigin(const std::string &address) {
    if (address.empty() || address.back() != '/' || address.find_first_of("?#") != std::string::npos) return false;
    return isHttpsOrigin(address.substr(0, address.find('/', 8)));
}

// "https://host/folder/?name=": a folder and one query parameter whose value the page appends.
static bool isShareLink(const std::string &address) {
    size_t query = address.find('?');
    if (query == std::string::npos || address.back() != '=' || !isFolderBelowOrigin(address.substr(0, query)))
        return false;
    // Checks the parameter name alone, stopping before the closing "=". A second parameter fails
    // here, because "&" and "=" are not allowed in a name.
    for (size_t i = query + 1; i + 1 < address.size(); ++i) {
        char ch = address[i];
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
    }
    // Needs at least one character between "?" and "=": "?=" ends at query + 2 and fails, "?t=" is
    // one longer and passes.
    return address.size() > query + 2;
}

// Returns the first problem found, so later ones show only once the earlier are mended.
std::string checkConfig(const HostConfig &c) {
    const WindowSettings &w = c.window;
    if (w.label.empty()) return "the main window has no label";
    if (w.width < w.minWidth || w.height < w.minHeight || w.minWidth <= 0 || w.minHeight <= 0)
        return "the main window's size is below its minimum size";
    Rgb rgb;
    if (!parseRgb(w.background, rgb)) return "the window background is not a #rrggbb colour: " + w.background;
    // Needs both the flag and an http origin; the flag alone does not relax the other checks.
    bool plainService = c.plainHttpService && isOrigin(c.serviceOrigin, "http://");
    if (!isHttpsOrigin(c.serviceOrigin) && !plainService)
        return "the game service is not a plain https origin: " + c.serviceOrigin;
    for (const std::string &origin : c.connectOrigins)
        if (!isHttpsOrigin(origin) && !(plainService && origin == c.serviceOrigin))
            return "a connect origin is not a plain https origin: " + origin;
    for (const std::string &address : c.linkAddresses)
        if (!isHttpsOrigin(address) && !isFolderBelowOrigin(address) && !isShareLink(address))
            return "a link address is neither an https origin, a folder below one nor a share link: " + address;
    if (c.identity.id.empty()) return "the application has no identifier";
    return {};
}

} // namespace glintara
