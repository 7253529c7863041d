// The release manifest an update endpoint answers with, and where it says the
// file for this program lies.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/update/version.h"

namespace glintara::update {

struct Download {
    std::string url, signature;
};

struct Manifest {
    std::string version; // as announced
    SemVer semver;
    std::optional<std::string> notes, pubDate;
    std::optional<nlohmann::json> platforms; // key -> {url, signature}, each checked
    std::optional<Download> download;        // the top-level url and signature, without platforms
    nlohmann::json raw;
};

struct ManifestRead {
    std::optional<Manifest> manifest;
    std::string error; // when there is no manifest
};

// Reads an endpoint's answer body. Unknown fields are ignored.
ManifestRead readManifest(std::string_view body);

struct DownloadPick {
    std::optional<Download> download;
    std::string error;
};

// The download for the first of `keys` present in `platforms`, or for
// `target` alone when the caller names one; the top-level one without platforms.
DownloadPick pickDownload(const Manifest &manifest, const std::vector<std::string> &keys,
                          const std::optional<std::string> &target);

// Empty when `text` is an RFC 3339 date and time, else what is wrong.
std::string rfc3339Problem(std::string_view text);

} // namespace glintara::update
