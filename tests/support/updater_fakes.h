#pragma once
#include <optional>
#include <string>
#include <vector>

#include "base/ports/bundle_updater.h"
#include "base/ports/host_updater.h"

namespace glintara {

// The desktop host's updater, answering at once as told.
class FakeHostUpdater : public HostUpdater {
public:
    std::optional<UpdateOffer> offer;
    std::string checkError, installError;
    std::vector<std::int64_t> installs; // rids asked for

    void check(std::function<void(const std::optional<UpdateOffer> &, const std::string &)> done) override {
        done(checkError.empty() ? offer : std::nullopt, checkError);
    }
    void downloadAndInstall(std::int64_t rid, std::function<void(const std::string &)> failed) override {
        installs.push_back(rid);
        if (!installError.empty()) failed(installError);
    }
};

// The mobile shell's bundle updater, answering at once; it records every call as text.
class FakeBundleUpdater : public BundleUpdater {
public:
    std::optional<std::vector<Bundle>> bundles = std::vector<Bundle>{};
    std::string failDownload, failSet, failNext;
    std::vector<std::string> calls; // "ready", "list", "set <id>", "download <url> <version> <checksum>", "next <id>"

    void notifyAppReady() override { calls.push_back("ready"); }
    void list(std::function<void(const std::optional<std::vector<Bundle>> &)> done) override {
        calls.push_back("list");
        done(bundles);
    }
    void set(const std::string &id, std::function<void(const std::string &)> done) override {
        calls.push_back("set " + id);
        done(failSet);
    }
    void download(const std::string &url, const std::string &version, const std::string &checksum,
                  std::function<void(const Bundle &, const std::string &)> done) override {
        calls.push_back("download " + url + " " + version + " " + checksum);
        done(Bundle{"new-" + version, version, "pending"}, failDownload);
    }
    void next(const std::string &id, std::function<void(const std::string &)> done) override {
        calls.push_back("next " + id);
        done(failNext);
    }
};

} // namespace glintara
