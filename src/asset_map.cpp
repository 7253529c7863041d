#include "src/asset_map.h"

#include <brotli/decode.h>

#include <algorithm>

namespace glintara {

const AssetEntry* find_asset(const AssetMap& map, std::string_view path) {
  const AssetEntry* end = map.entries + map.count;
  const AssetEntry* it = std::lower_bound(map.entries, end, path,
      [](const AssetEntry& e, std::string_view p) { return std::string_view(e.path) < p; });
  return it != end && std::string_view(it->path) == path ? it : nullptr;
}

bool decompress_asset(const AssetMap& map, const AssetEntry& entry, std::string& out) {
  out.resize(entry.raw_size);
  size_t decoded = out.size();
  BrotliDecoderResult r = BrotliDecoderDecompress(entry.size, map.blob + entry.offset, &decoded,
                                                  reinterpret_cast<uint8_t*>(out.data()));
  if (r != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.raw_size) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace glintara
