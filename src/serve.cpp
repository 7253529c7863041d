/*
 * Turns a request into a complete response: method check, path lookup, decompression, then
 * headers. Each failed step leaves early through one helper with its own status: 405, 404 or 500.
 */
#include "src/serve.h"

#include "base/content_type.h"
#include "src/resolve.h"

namespace glintara {

static AssetResponse failure(const AssetServer &server, int status, std::string text) {
    AssetResponse r;
    r.status = status;
    r.contentType = "text/plain";
    r.headers.emplace_back("Access-Control-Allow-Origin", server.origin);
    r.headers.emplace_back("X-Content-Type-Options", "nosniff");
    r.body = std::move(text);
    return r;
}

AssetResponse serveAsset(const AssetServer &server, std::string_view method, std::string_view urlPath) {
    // The assets are read-only: nothing but reads makes sense here.
    if (method != "GET" && method != "HEAD") return failure(server, 405, "method not allowed");
    const AssetEntry *entry = resolveAsset(server.assets, urlPath);
    if (!entry) return failure(server, 404, "not found");

    AssetResponse r;
    // Unpacked before the type is chosen, since contentType takes the body as well as the path.
    if (!decompressAsset(server.assets, *entry, r.body)) return failure(server, 500, "damaged asset");
    r.contentType = contentType(entry->path, r.body);
    r.headers.emplace_back("Access-Control-Allow-Origin", server.origin);
    r.headers.emplace_back("X-Content-Type-Options", "nosniff"); // the type above is the one that counts
    if (r.contentType == "text/html") r.headers.emplace_back("Content-Security-Policy", server.policy);
    // Emptied last, so HEAD gets the status, type and headers that GET would.
    if (method == "HEAD") r.body.clear();
    return r;
}

} // namespace glintara
