// The host's build settings: identity, the main window, the origins the page may
// reach and which window may call which command.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace glintara {

struct Identity {
    std::string id;
    std::string productName;
    std::string version;
    std::string description;
    std::string publisher;
};

struct Rgb {
    int red = 0, green = 0, blue = 0;
};

struct WindowSettings {
    std::string label;
    std::string title;
    int width = 0, height = 0;       // inner size, logical pixels
    int minWidth = 0, minHeight = 0; // no maximum
    bool resizable = true;
    std::string background; // "#rrggbb", shown until the page paints
};

struct HostConfig {
    Identity identity;
    WindowSettings window;
    // The game service's origin: the page's sync, hello and season file go there (the
    // bridge global's `service`). https, except in a test build pointed at a loopback one.
    std::string serviceOrigin;
    bool plainHttpService = false; // test builds only (applyTestService)
    // Origins the page may connect to besides its own: the game service only.
    std::vector<std::string> connectOrigins;
    // https addresses open_url hands to the browser: origins, page folders ending
    // in "/", or a share link ending in "?<name>=". Exactly what the page opens:
    // the site's pages (sibling games among them) and the messaging share link.
    std::vector<std::string> linkAddresses;
    // Window label -> the commands that window may invoke.
    std::map<std::string, std::vector<std::string>> grants;
};

HostConfig makeConfig();

// Test builds: the game service from GLINTARA_TEST_SERVICE when set, where plain http is allowed.
void applyTestService(HostConfig &config);

// Empty when every setting is usable, else what is wrong.
std::string checkConfig(const HostConfig &config);

// Parses "#rrggbb"; false on anything else.
bool parseRgb(const std::string &text, Rgb &out);

} // namespace glintara
