#include "src/resolve.h"

#include "base/content_type.h"

namespace glintara {

const AssetEntry *resolveAsset(const AssetMap &map, std::string_view urlPath) {
    std::string path(urlPath);
    if (!path.empty() && path.back() == '/') path.pop_back();
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (path.empty()) path = "index.html";
    // A file name asks for that file; only page addresses fall back to the entry page.
    if (!lowerExtension(path).empty()) return findAsset(map, path);
    for (const std::string &candidate : {path, path + ".html", path + "/index.html", std::string("index.html")})
        if (const AssetEntry *e = findAsset(map, candidate)) return e;
    return nullptr;
}

} // namespace glintara
