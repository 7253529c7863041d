// Which embedded file answers a request path, and as what content type.
#pragma once

#include <string>
#include <string_view>

#include "src/asset_map.h"

namespace glintara {

// The entry found for a URL path. A path naming a file (with an extension)
// finds that file or nothing; any other path finds itself, then itself with
// ".html", then with "/index.html", then the entry page.
const AssetEntry *resolveAsset(const AssetMap &map, std::string_view urlPath);

// By extension for text kinds and fonts, by the leading bytes for other
// binaries, "application/octet-stream" otherwise.
std::string contentType(std::string_view path, std::string_view content);

} // namespace glintara
