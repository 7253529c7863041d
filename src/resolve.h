// Which embedded file answers a request path, and as what content type.
#pragma once

#include <string>
#include <string_view>

#include "src/asset_map.h"

namespace glintara {

// The entry found for a URL path: the path itself, then with ".html", then
// with "/index.html", then the entry page. Null only when the set has no
// "index.html".
const AssetEntry *resolveAsset(const AssetMap &map, std::string_view urlPath);

// By extension for the text kinds, by the leading bytes for binaries,
// "text/html" otherwise.
std::string contentType(std::string_view path, std::string_view content);

} // namespace glintara
