/*
 * Brings the program up in a fixed order: settings and assets are checked first, then the bridge
 * gets its commands, and last the window runs until it is closed. Each failed check returns status
 * 1 before a window opens. The asset server and the bridge are held by shared pointers, because
 * the callbacks stored in the shell setup capture them. Page messages reach the bridge through
 * `receive`, while updater events travel the other way as scripts run in the page.
 */
#include "src/start.h"

#include <cstdio>
#include <memory>

#include "src/bridge.h"
#include "base/host_names.h"
#include "src/open_url.h"
#include "base/page_policy.h"
#include "src/shell.h"
#include "src/update/build_facts.h"
#include "src/update/commands.h"
#include "src/update/install.h"
#include "src/update/settings.h"

namespace glintara {

static int fail(const std::string &reason) {
    std::fprintf(stderr, "glintara could not start: %s\n", reason.c_str());
    return 1;
}

int start(const AssetMap &assets, const AssetMap &icons, bool testBuild) {
    // 1. Configuration and the asset set.
    HostConfig config = makeConfig();
    // Applied before the check, so the test values are checked like the built-in ones.
    if (testBuild) applyTestService(config);
    if (std::string error = checkConfig(config); !error.empty()) return fail(error);
    if (!findAsset(assets, "index.html")) return fail("the embedded assets hold no index.html");
    auto server = std::make_shared<AssetServer>(
        AssetServer{assets, std::string(host_names::kOrigin), contentSecurityPolicy(config.connectOrigins)});

    // 2. Host components add their commands: the URL opener, then the updater,
    // which checks its settings here and may stop the start.
    auto bridge = std::make_shared<Bridge>();
    bridge->grants = {config.grants.begin(), config.grants.end()};
    bridge->commands.emplace(host_names::kOpenUrl, openUrlCommand(launchDefaultHandler, config.linkAddresses));
    update::UpdateSettings updates = update::buildUpdateSettings();
    if (testBuild) update::applyTestOverrides(updates);
    if (std::string error = update::checkUpdateSettings(updates); !error.empty()) return fail(error);
    // The braces fill UpdaterHost in its field order: toMain, emit, install.
    update::addUpdaterCommands(
        *bridge, updates, update::buildFacts(),
        {runOnWindowThread,
         [](std::int64_t channel, const nlohmann::json &event) { runInPage(callbackScript(channel, event)); },
         [version = update::buildFacts().version, mode = updates.windowsMode](const std::string &file, bool restart) {
             return update::installHere(file, restart, version, mode);
         }});

    // 3 and 4. The main window, its web view with the bridge and the link-click
    // script in every page, on the entry page.
    ShellSetup setup;
    setup.config = config;
    setup.serve = [server](std::string_view method, std::string_view path) {
        return serveAsset(*server, method, path);
    };
    setup.receive = [bridge](std::string_view label, std::string_view message,
                             std::function<void(const std::string &)> reply) {
        bridgeReceive(*bridge, label, message, std::move(reply));
    };
    // Sends a clicked link as the same open_url message a page would send, under the main window's
    // label, so it meets the same address check.
    setup.openOutside = [bridge, label = config.window.label](const std::string &url) {
        nlohmann::json message = {{"cmd", host_names::kOpenUrl}, {"args", {{"url", url}}}};
        // The replace handler swaps invalid UTF-8 in the URL for U+FFFD; by default dump would
        // throw.
        bridgeReceive(*bridge, label, message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                      [](const std::string &) {});
    };
    setup.pageScripts = {linkClickScript()};
    // An icon that cannot be unpacked is left out; it does not stop the start.
    for (size_t i = 0; i < icons.count; ++i)
        if (std::string png; decompressAsset(icons, icons.entries[i], png)) setup.icons.push_back(std::move(png));

    std::string error;
    if (!runShell(setup, error)) return fail(error);
    return 0;
}

} // namespace glintara
