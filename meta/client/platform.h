#pragma once
#include <string>
#include <string_view>

namespace nimbra {

// Which build the page runs in: the desktop host, the mobile app shell or a browser.
enum class Platform { Desktop, Android, Web };

// The name the daily hello sends and the service counts by; the desktop build is "windows"
// there, a name the service's stats keep.
std::string_view platformName(Platform platform);

// What the page knows about where it runs.
struct PageReport {
    bool bridge = false;      // the desktop host's script bridge is present
    std::string hostName;     // the page address's host name
    std::string protocol;     // with its colon, e.g. "https:"
    std::string port;         // empty when the address names none
    bool nativeShell = false; // the mobile app shell says it runs natively
};

Platform detectPlatform(const PageReport &page);

} // namespace nimbra
