#include "base/content_type.h"

#include <gtest/gtest.h>

namespace glintara {
namespace {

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
