// Which embedded file answers a request path.
#pragma once

#include <string>
#include <string_view>

#include "src/asset_map.h"

namespace glintara {

// The entry found for a URL path. A path naming a file (with an extension)
// finds that file or nothing; any other path finds itself, then itself with
// ".html", then with "/index.html", then the entry page.
const AssetEntry *resolveAsset(const AssetMap &map, std::string_view urlPath);

} // namespace glintara
