/*
 * Resolves request paths against the embedded fixture files, then decompresses what was found and
 * checks the content type derived from its path and bytes. A path may name a file directly, a page
 * without its .html, or a folder with an index page. What happens to a path that matches none of
 * these depends on its form and on whether the set has an entry page.
 */
#include "src/resolve.h"

#include <gtest/gtest.h>

#include "base/content_type.h"
#include "src/asset_map.h"

namespace glintara {
namespace {

struct Case {
    const char *request;
    const char *served; // the file that answers, null for none (404)
    const char *type;
};

// The fixture set (tests/host/fixture) as the build embedded it.
TEST(Resolve, RequestPathsFindTheirFileAndType) {
    // A path whose last part has an extension finds its file or nothing, so /missing.js gives
    // null, while /no/such/place falls back to index.html. A trailing slash makes no difference:
    // /about/ finds about.html and /art/t0.webp/ the image.
    const Case cases[] = {
        {"/", "index.html", "text/html"},
        {"", "index.html", "text/html"},
        {"//", "index.html", "text/html"},
        {"/index.html", "index.html", "text/html"},
        {"/about", "about.html", "text/html"},
        {"/about/", "about.html", "text/html"},
        {"/guide", "guide/index.html", "text/html"},
        {"/guide/", "guide/index.html", "text/html"},
        {"/art/t0.webp", "art/t0.webp", "image/webp"},
        {"/art/missing.webp", nullptr, nullptr}, // a missing file is a packaging error, not the entry page
        {"/missing.js", nullptr, nullptr},
        {"/theme/missing.css", nullptr, nullptr},
        {"/art/t0.webp/", "art/t0.webp", "image/webp"},
        {"/no/such/place", "index.html", "text/html"},
        {"/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json"},
        {"/assets/font-600.woff2", "assets/font-600.woff2", "font/woff2"},
        {"/assets/font-600.woff", "assets/font-600.woff", "font/woff"},
        {"/assets/game.wasm", "assets/game.wasm", "application/wasm"},
        {"/app.js", "app.js", "text/javascript"},
        {"/style.css", "style.css", "text/css"},
        {"/theme/DARK.CSS", "theme/DARK.CSS", "text/css"},
        {"/logo.svg", "logo.svg", "image/svg+xml"},
        {"/icon-192.png", "icon-192.png", "image/png"},
        {"/notes.bin", "notes.bin", "application/octet-stream"},
    };
    AssetMap map = embeddedAssets();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        const AssetEntry *e = resolveAsset(map, c.request);
        if (!c.served) {
            EXPECT_EQ(e, nullptr);
            // With no entry there is no path or body to compare, and the expected type is null as
            // well.
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->path, c.served);
        std::string body;
        ASSERT_TRUE(decompressAsset(map, *e, body));
        EXPECT_EQ(contentType(e->path, body), c.type);
    }
}

TEST(Resolve, WithoutAnEntryPageUnknownPathsFindNothing) {
    // Looking up a path needs no file contents, so the map can do without a blob and the entry's
    // numbers can be zero. /a still finds a.html, but /b and / have no index.html to fall back on.
    static const AssetEntry entries[] = {{"a.html", 0, 0, 0}};
    AssetMap map{nullptr, entries, 1};
    EXPECT_NE(resolveAsset(map, "/a"), nullptr);
    EXPECT_EQ(resolveAsset(map, "/b"), nullptr);
    EXPECT_EQ(resolveAsset(map, "/"), nullptr);
}

} // namespace
} // namespace glintara
