#include "src/serve.h"

#include "src/resolve.h"

namespace glintara {

static AssetResponse failure(const AssetServer& server, int status, std::string text) {
  AssetResponse r;
  r.status = status;
  r.content_type = "text/plain";
  r.headers.emplace_back("Access-Control-Allow-Origin", server.origin);
  r.body = std::move(text);
  return r;
}

AssetResponse serve_asset(const AssetServer& server, std::string_view method, std::string_view url_path) {
  // The assets are read-only: nothing but reads makes sense here.
  if (method != "GET" && method != "HEAD") return failure(server, 405, "method not allowed");
  const AssetEntry* entry = resolve_asset(server.assets, url_path);
  if (!entry) return failure(server, 404, "not found");

  AssetResponse r;
  if (!decompress_asset(server.assets, *entry, r.body)) return failure(server, 500, "damaged asset");
  r.content_type = content_type(entry->path, r.body);
  r.headers.emplace_back("Access-Control-Allow-Origin", server.origin);
  if (r.content_type == "text/html") r.headers.emplace_back("Content-Security-Policy", server.policy);
  if (method == "HEAD") r.body.clear();
  return r;
}

}  // namespace glintara
