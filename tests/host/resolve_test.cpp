#include "base/content_type.h"
#include "src/resolve.h"

#include <gtest/gtest.h>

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
    static const AssetEntry entries[] = {{"a.html", 0, 0, 0}};
    AssetMap map{nullptr, entries, 1};
    EXPECT_NE(resolveAsset(map, "/a"), nullptr);
    EXPECT_EQ(resolveAsset(map, "/b"), nullptr);
    EXPECT_EQ(resolveAsset(map, "/"), nullptr);
}

TEST(ContentType, KnownExtensionsThenSignaturesThenPlainBytes) {
    using namespace std::string_view_literals;
    const std::string_view png = "\x89PNG\r\n\x1a\n...."sv;
    const std::string_view webp = "RIFF\x10\0\0\0WEBPVP8 "sv;
    struct {
        std::string_view path, content, type;
    } cases[] = {
        {"x.svg", png, "image/svg+xml"}, // the extension of a text kind wins
        {"x.HTML", webp, "text/html"},
        {"x.mjs", "", "text/javascript"},
        {"picture", png, "image/png"}, // no extension: the bytes decide
        {"x.dat", webp, "image/webp"},
        {"x.webp", "RIFF\x10\0\0\0AVI "sv, "application/octet-stream"},         // RIFF but not WebP
        {"x.png", "\x89PN"sv, "application/octet-stream"},                      // too short for the signature
        {"x.v2/readme", "hello", "application/octet-stream"},                   // a dot in a folder is no extension
        {"notes.bin", "<script>alert(1)</script>", "application/octet-stream"}, // never parsed as a page
        {"x.woff2", "wOF2"sv, "font/woff2"},
        {"x.WOFF", "", "font/woff"},
        {"x.ttf", "", "font/ttf"},
        {"x.otf", "", "font/otf"},
        {"font", "wOFF"sv, "font/woff"},
        {"font", "OTTO"sv, "font/otf"},
        {"x", "\0asm\1\0\0\0"sv, "application/wasm"},
        {"x.jpg", "\xff\xd8\xff\xe0"sv, "image/jpeg"},
        {"x.json", "{}", "application/json"},
        {"manifest.webmanifest", "{}", "application/manifest+json"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(contentType(c.path, c.content), c.type);
    }
}

} // namespace
} // namespace glintara
