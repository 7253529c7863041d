#pragma once
#include <functional>
#include <string>

#include "base/ports/bundle_updater.h"
#include "base/ports/host_updater.h"
#include "base/ports/http.h"
#include "base/ports/storage.h"
#include "meta/client/platform.h"

namespace nimbra {

// What the update check may show: the hub's notice and toast.
struct UpdateUi {
    std::function<void(const std::string &)> notice, toast;
};

struct UpdateTarget {
    Platform platform = Platform::Web;
    std::string game, title, version;
    std::string base; // the game service (the mobile update file)
};

struct UpdatePorts {
    glintara::Http &http;
    glintara::Storage &storage;
    glintara::HostUpdater *host = nullptr;      // the desktop host's updater
    glintara::BundleUpdater *bundles = nullptr; // the mobile shell's; none: "no-plugin"
};

// The update check of this build. `done` gets the result text: "web", "current", "installing",
// "no-plugin", "no-manifest", "switching", "queued" or "error: <message>". On the desktop
// "installing" comes as soon as the download is asked for; a failure after it comes as a second
// result, "error: <message>" (on success the host ends the program).
void checkForUpdate(const UpdateTarget &target, UpdatePorts ports, const UpdateUi &ui,
                    std::function<void(const std::string &)> done);

} // namespace nimbra
