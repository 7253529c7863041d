// Semantic versions as release manifests carry them, ordered the way the
// updater decides what is newer.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glintara::update {

struct SemVer {
    std::uint64_t major = 0, minor = 0, patch = 0;
    std::vector<std::string> pre;   // pre-release identifiers, after "-"
    std::vector<std::string> build; // build metadata identifiers, after "+"
};

// "1.2.3", "v1.2.3-beta.1+build7"; leading "v" characters are dropped. Nothing
// on anything else (missing parts, leading zeros, empty identifiers).
std::optional<SemVer> parseVersion(std::string_view text);

// Major, minor, patch; then pre-release (none above any); then, as a last
// tie-break, build metadata (none below any).
std::strong_ordering compareVersions(const SemVer &a, const SemVer &b);

} // namespace glintara::update
