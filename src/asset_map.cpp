/*
 * Finds a path in the embedded table by binary search and unpacks the Brotli bytes its entry
 * points at.
 */
#include "src/asset_map.h"

#include <brotli/decode.h>

#include <algorithm>

namespace glintara {

const AssetEntry *findAsset(const AssetMap &map, std::string_view path) {
    const AssetEntry *end = map.entries + map.count;
    const AssetEntry *it = std::lower_bound(
        map.entries, end, path, [](const AssetEntry &e, std::string_view p) { return std::string_view(e.path) < p; });
    // lower_bound gives the first entry not below path, which may be the end or another file.
    return it != end && std::string_view(it->path) == path ? it : nullptr;
}

bool decompressAsset(const AssetMap &map, const AssetEntry &entry, std::string &out) {
    out.resize(entry.rawSize);
    size_t decoded = out.size();
    BrotliDecoderResult r =
        BrotliDecoderDecompress(entry.size, map.blob + entry.offset, &decoded, reinterpret_cast<uint8_t *>(out.data()));
    // A short result fails too, and out is then left empty.
    if (r != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.rawSize) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace glintara
