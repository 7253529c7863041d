#pragma once
#include "base/ports/bundle_updater.h"

namespace glintara::web {

// The mobile shell's bundle updater plugin (window.Capacitor.Plugins.CapacitorUpdater).
class WebBundleUpdater : public BundleUpdater {
public:
    // Whether the shell offers the plugin at all.
    static bool present();
    void notifyAppReady() override;
    void list(std::function<void(const std::optional<std::vector<Bundle>> &)> done) override;
    void set(const std::string &id, std::function<void(const std::string &error)> done) override;
    void download(const std::string &url, const std::string &version, const std::string &checksum,
                  std::function<void(const Bundle &, const std::string &error)> done) override;
    void next(const std::string &id, std::function<void(const std::string &error)> done) override;
};

} // namespace glintara::web
