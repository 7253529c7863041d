#include "src/resolve.h"

#include <gtest/gtest.h>

#include "src/asset_map.h"

namespace glintara {
namespace {

struct Case {
    const char *request;
    const char *served; // the file that answers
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
        {"/art/missing.webp", "index.html", "text/html"},
        {"/art/t0.webp/", "art/t0.webp", "image/webp"},
        {"/no/such/place", "index.html", "text/html"},
        {"/manifest.webmanifest", "manifest.webmanifest", "text/html"},
        {"/assets/font-600.woff2", "assets/font-600.woff2", "application/font-woff"},
        {"/assets/font-600.woff", "assets/font-600.woff", "application/font-woff"},
        {"/assets/game.wasm", "assets/game.wasm", "application/wasm"},
        {"/app.js", "app.js", "text/javascript"},
        {"/style.css", "style.css", "text/css"},
        {"/theme/DARK.CSS", "theme/DARK.CSS", "text/css"},
        {"/logo.svg", "logo.svg", "image/svg+xml"},
        {"/icon-192.png", "icon-192.png", "image/png"},
        {"/notes.bin", "notes.bin", "text/html"},
    };
    AssetMap map = embeddedAssets();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request);
        const AssetEntry *e = resolveAsset(map, c.request);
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

TEST(ContentType, TextKindsByExtensionBinariesBySignature) {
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
        {"x.webp", "RIFF\x10\0\0\0AVI "sv, "text/html"}, // RIFF but not WebP
        {"x.png", "\x89PN"sv, "text/html"},              // too short for the signature
        {"x.v2/readme", "hello", "text/html"},           // a dot in a folder is no extension
        {"x.woff2", "wOF2"sv, "application/font-woff"},
        {"x", "\0asm\1\0\0\0"sv, "application/wasm"},
        {"x.jpg", "\xff\xd8\xff\xe0"sv, "image/jpeg"},
        {"x.json", "{}", "text/html"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path));
        EXPECT_EQ(contentType(c.path, c.content), c.type);
    }
}

} // namespace
} // namespace glintara
