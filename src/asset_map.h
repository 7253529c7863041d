// The front-end's files as compiled into the executable: a sorted table of
// paths into one blob of Brotli-compressed contents. Identical contents share
// one stored copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace glintara {

struct AssetEntry {
    const char *path; // relative, no leading "/": "index.html", "art/t0.webp"
    uint32_t offset;  // into the blob
    uint32_t size;    // compressed
    uint32_t rawSize;
};

struct AssetMap {
    const unsigned char *blob = nullptr;
    const AssetEntry *entries = nullptr; // sorted by path
    size_t count = 0;
};

// The sets built at build time (generated source files): the front-end's
// files, and the program icon's PNG sizes ("glintara-<size>.png").
AssetMap embeddedAssets();
AssetMap embeddedIcons();

const AssetEntry *findAsset(const AssetMap &map, std::string_view path);

// False when the stored bytes do not decompress to the recorded size.
bool decompressAsset(const AssetMap &map, const AssetEntry &entry, std::string &out);

} // namespace glintara
