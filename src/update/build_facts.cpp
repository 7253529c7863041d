#include "src/update/build_facts.h"

#include <cstring>

// GLINTARA_PROGRAM_VERSION is set per program (src/CMakeLists.txt).

namespace glintara::update {

// Packaging rewrites "bin" in place (src/packaging/build-deb.sh writes "deb");
// the padding leaves room for longer kinds. `used` keeps it in the file.
[[gnu::used]] static const char kKindMarker[] = "glintara-installer-kind=bin\0\0\0\0\0";
static constexpr char kMarkerPrefix[] = "glintara-installer-kind=";

std::string kindFromMarker(const char *marker) {
    if (std::strncmp(marker, kMarkerPrefix, sizeof kMarkerPrefix - 1) != 0) return "unknown";
    std::string kind(marker + sizeof kMarkerPrefix - 1);
    for (const char *known : {"bin", "deb", "nsis", "msi"})
        if (kind == known) return kind;
    return "unknown";
}

BuildFacts buildFacts() {
    // Read through a volatile pointer: the compiler must not fold the text it compiled.
    const char *volatile marker = kKindMarker;
#ifdef _WIN32
    const char *os = "windows";
#else
    const char *os = "linux";
#endif
    return {GLINTARA_PROGRAM_VERSION, os, "x86_64", kindFromMarker(marker)};
}

std::vector<std::string> targetKeys(const BuildFacts &facts) {
    std::string platform = facts.os + "-" + facts.arch;
    if (facts.kind == "unknown") return {platform};
    return {platform + "-" + facts.kind, platform};
}

} // namespace glintara::update
