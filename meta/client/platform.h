#pragma once
#include <string>
#include <string_view>

namespace nimbra {

// What the page knows about where it runs.
struct PageReport {
    bool bridge = false;      // the desktop host's script bridge is present
    std::string hostName;     // the page address's host name
    std::string protocol;     // with its colon, e.g. "https:"
    std::string port;         // empty when the address names none
    bool nativeShell = false; // the mobile app shell says it runs natively
};

// "windows", "android" or "web".
std::string_view detectPlatform(const PageReport &page);

} // namespace nimbra
