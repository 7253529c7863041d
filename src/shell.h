// The seam between the host and a platform's window and web view. A backend
// (here WebKitGTK) implements these two functions; the rest of the host is
// plain C++ that does not know which one runs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/config.h"
#include "src/serve.h"

namespace glintara {

struct ShellSetup {
    HostConfig config;
    // Answers a request on the private origin (host_names::kOrigin).
    std::function<AssetResponse(std::string_view method, std::string_view path)> serve;
    // A bridge message from the page of window `label`; `reply` gets the answer
    // text once, possibly later.
    std::function<void(std::string_view label, std::string_view message,
                       std::function<void(const std::string &)> reply)>
        receive;
    // Hands an outside address the player clicked to the URL opener (open_url,
    // whose allow-list decides); nothing comes back.
    std::function<void(const std::string &url)> openOutside;
    // Placed in every page of the private origin before the page's own scripts,
    // right after the bridge (bridgeScript with the backend's transport).
    std::vector<std::string> pageScripts;
    // The program icon as PNG files of several sizes.
    std::vector<std::string> icons;
};

// Opens the main window on the entry page and runs until it is closed; a
// second launch only brings the running window to the front. False, with the
// reason, when the profile folder, the window or its web view cannot start.
bool runShell(const ShellSetup &setup, std::string &error);

// Runs `work` on the window's thread from any thread, as soon as it is free.
void runOnWindowThread(std::function<void()> work);

// Runs `script` in the main window's page, if there is one; nothing comes back.
void runInPage(const std::string &script);

// Hands an address to the system's default handler for its scheme without
// waiting for that program; `done` gets "" or the system's error text.
void launchDefaultHandler(const std::string &url, std::function<void(const std::string &error)> done);

} // namespace glintara
