// The updater: asks the endpoints for a release manifest, decides whether it is
// newer than this build, downloads the file it names and verifies its signature.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/update/build_facts.h"
#include "src/update/http.h"
#include "src/update/installer.h"
#include "src/update/manifest.h"

namespace glintara::update {

struct UpdateSettings {
    std::vector<std::string> endpoints;
    std::string publicKey; // base64 of a minisign public key file; empty: no update is ever offered
    std::string caFile;    // test builds: the certificates to trust instead of the system's
    InstallMode windowsMode = InstallMode::Passive;
};

// Empty when the settings may be used, else the reason the program must not start.
std::string checkUpdateSettings(const UpdateSettings &settings);

struct RequestOptions {
    Headers headers;
    std::optional<long> timeoutMs;
    std::string proxy;
};

struct Update {
    std::string currentVersion;
    Manifest manifest;
    Download download;
};

struct CheckResult {
    std::optional<Update> update; // nothing newer when empty and no error
    std::string error;
};

CheckResult checkForUpdate(const UpdateSettings &settings, const BuildFacts &facts, const RequestOptions &options,
                           const std::optional<std::string> &target = std::nullopt);

// What the page receives from `check`.
nlohmann::json updateRecord(const Update &update, std::int64_t rid);

struct DownloadEvents {
    std::function<void(std::optional<std::uint64_t> contentLength)> started;
    std::function<void(size_t chunkLength)> progress;
    std::function<void()> finished;
};

struct Downloaded {
    std::string file; // verified
    std::string error;
};

Downloaded downloadUpdate(const Update &update, const UpdateSettings &settings, const BuildFacts &facts,
                          const RequestOptions &options, const DownloadEvents &events);

} // namespace glintara::update
