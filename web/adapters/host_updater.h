#pragma once
#include "base/ports/host_updater.h"

namespace glintara::web {

// The desktop host's update commands through its script bridge.
class WebHostUpdater : public HostUpdater {
public:
    void check(std::function<void(const std::optional<UpdateOffer> &, const std::string &error)> done) override;
    void downloadAndInstall(std::int64_t rid, std::function<void(const std::string &error)> failed) override;
};

} // namespace glintara::web
