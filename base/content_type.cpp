/*
 * Picks a media type in two stages: the path's extension is looked up in a table, and only when
 * that finds nothing are the leading bytes compared with known signatures. A listed extension
 * therefore wins whatever the content holds.
 */
#include "base/content_type.h"

#include <algorithm>
#include <cctype>

namespace glintara {

std::string lowerExtension(std::string_view path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    std::string ext(path.substr(dot + 1));
    // The unsigned char parameter matters because tolower is undefined for negative values other
    // than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

static bool startsWith(std::string_view content, std::string_view magic, size_t at = 0) {
    // The size test comes first, since substr throws when `at` lies beyond the end.
    return content.size() >= at + magic.size() && content.substr(at, magic.size()) == magic;
}

std::string contentType(std::string_view path, std::string_view content) {
    struct Known {
        const char *ext;
        const char *type;
    };
    static const Known kByExtension[] = {
        {"html", "text/html"},        {"htm", "text/html"},
        {"js", "text/javascript"},    {"mjs", "text/javascript"},
        {"css", "text/css"},          {"svg", "image/svg+xml"},
        {"json", "application/json"}, {"webmanifest", "application/manifest+json"},
        {"woff2", "font/woff2"},      {"woff", "font/woff"},
        {"ttf", "font/ttf"},          {"otf", "font/otf"},
    };
    std::string ext = lowerExtension(path);
    for (const Known &k : kByExtension)
        if (ext == k.ext) return k.type;

    using namespace std::string_view_literals;
    // RIFF is a container shared by several formats; the kind stands at byte 8, after a four-byte
    // size.
    if (startsWith(content, "RIFF"sv) && startsWith(content, "WEBP"sv, 8)) return "image/webp";
    if (startsWith(content, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
    if (startsWith(content, "\xff\xd8\xff"sv)) return "image/jpeg";
    if (startsWith(content, "GIF87a"sv) || startsWith(content, "GIF89a"sv)) return "image/gif";
    // The sv suffix keeps the zero bytes. As a plain C string this signature would have length 0
    // and match any content.
    if (startsWith(content, "\0\0\1\0"sv)) return "image/x-icon";
    if (startsWith(content, "wOFF"sv)) return "font/woff";
    if (startsWith(content, "wOF2"sv)) return "font/woff2";
    if (startsWith(content, "OTTO"sv)) return "font/otf";
    if (startsWith(content, "\0\1\0\0"sv)) return "font/ttf";
    if (startsWith(content, "\0asm"sv)) return "application/wasm";
    // Never guessed as a page: bytes of an unknown kind are only bytes.
    return "application/octet-stream";
}

} // namespace glintara
