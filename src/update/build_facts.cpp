#include "src/update/build_facts.h"

#include <cstring>

// GLINTARA_PROGRAM_VERSION and GLINTARA_INSTALLER_KIND are set per program (cmake/settings.cmake).

namespace glintara::update {

// GLINTARA_INSTALLER_KIND is a build setting: "bin" for a plain copy, "deb" for the Debian
// package (debian/rules). The padding leaves room to rewrite it in place for longer kinds.
// `used` keeps it in the file.
[[gnu::used]] static const char kKindMarker[] = "glintara-installer-kind=" GLINTARA_INSTALLER_KIND "\0\0\0\0\0";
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
