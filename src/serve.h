// Answers a request on the private origin from the embedded assets.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/asset_map.h"

namespace glintara {

struct AssetResponse {
    int status = 200;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct AssetServer {
    AssetMap assets;
    std::string origin; // the page's own, for Access-Control-Allow-Origin
    std::string policy; // Content-Security-Policy of HTML answers
};

AssetResponse serveAsset(const AssetServer &server, std::string_view method, std::string_view urlPath);

} // namespace glintara
