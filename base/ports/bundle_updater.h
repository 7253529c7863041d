#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace glintara {

// A front-end bundle the mobile shell has downloaded.
struct Bundle {
    std::string id, version, status; // status "error": unusable
};

// The mobile app shell's bundle updater. Every `error` is empty on success, else the failure's text.
class BundleUpdater {
public:
    virtual ~BundleUpdater() = default;
    // Tells the shell the running bundle started correctly, so it is not rolled back.
    virtual void notifyAppReady() = 0;
    // None when the list could not be read.
    virtual void list(std::function<void(const std::optional<std::vector<Bundle>> &)> done) = 0;
    // Switches to the bundle now (the page reloads).
    virtual void set(const std::string &id, std::function<void(const std::string &error)> done) = 0;
    // `checksum` empty: none given.
    virtual void download(const std::string &url, const std::string &version, const std::string &checksum,
                          std::function<void(const Bundle &, const std::string &error)> done) = 0;
    // Makes the bundle the one the next start uses.
    virtual void next(const std::string &id, std::function<void(const std::string &error)> done) = 0;
};

} // namespace glintara
