#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace glintara {

// A newer version the desktop host offers: its handle for the download and its version.
struct UpdateOffer {
    std::int64_t rid = 0;
    std::string version;
};

// The desktop host's updater through the script bridge (commands "check" and "download_and_install").
class HostUpdater {
public:
    virtual ~HostUpdater() = default;
    // No offer when the running version is the newest; `error` is the host's failure text, else empty.
    virtual void check(std::function<void(const std::optional<UpdateOffer> &, const std::string &error)> done) = 0;
    // On success the host ends the program, so `failed` only ever hears of a failure.
    virtual void downloadAndInstall(std::int64_t rid, std::function<void(const std::string &error)> failed) = 0;
};

} // namespace glintara
