// What this program file is: its version, platform and the installer kind that
// produced it. Compiled into each program on its own (build_facts.cpp), so two
// programs of different versions share the rest of the host.
#pragma once

#include <string>
#include <vector>

namespace glintara::update {

struct BuildFacts {
    std::string version; // "0.3.3"
    std::string os;      // "linux", "windows"
    std::string arch;    // "x86_64"
    std::string kind;    // installer kind: "bin", "deb", "nsis", "msi" or "unknown"
};

BuildFacts buildFacts();

// The installer kind recorded in the program file: the text after the marker's
// prefix, up to its first NUL; "unknown" for anything unexpected.
std::string kindFromMarker(const char *marker);

// "<os>-<arch>-<kind>" then "<os>-<arch>"; only the second for an unknown kind.
std::vector<std::string> targetKeys(const BuildFacts &facts);

} // namespace glintara::update
