// Installers that arrive inside a ZIP archive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glintara::update {

// At most this much is written out of one archive, whatever its headers claim.
inline constexpr std::uint64_t kMaxUnpackedBytes = 512ull * 1024 * 1024;

struct Unpacked {
    std::string installer; // the first .exe or .msi file in the archive's order
    std::string error;
};

// Writes the archive's files below `folder` and nowhere else: absolute names
// and ".." parts are refused, existing files are never overwritten and no link
// is followed.
Unpacked extractInstaller(std::string_view archive, const std::string &folder,
                          std::uint64_t maxBytes = kMaxUnpackedBytes);

} // namespace glintara::update
