#include "src/resolve.h"

#include <algorithm>
#include <cctype>

namespace glintara {

const AssetEntry *resolveAsset(const AssetMap &map, std::string_view urlPath) {
    std::string path(urlPath);
    if (!path.empty() && path.back() == '/') path.pop_back();
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (path.empty()) path = "index.html";
    for (const std::string &candidate : {path, path + ".html", path + "/index.html", std::string("index.html")})
        if (const AssetEntry *e = findAsset(map, candidate)) return e;
    return nullptr;
}

static std::string lowerExtension(std::string_view path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

static bool starts_with(std::string_view content, std::string_view magic, size_t at = 0) {
    return content.size() >= at + magic.size() && content.substr(at, magic.size()) == magic;
}

std::string contentType(std::string_view path, std::string_view content) {
    struct Text {
        const char *ext;
        const char *type;
    };
    static const Text kText[] = {
        {"html", "text/html"},      {"htm", "text/html"}, {"js", "text/javascript"},
        {"mjs", "text/javascript"}, {"css", "text/css"},  {"svg", "image/svg+xml"},
    };
    std::string ext = lowerExtension(path);
    for (const Text &t : kText)
        if (ext == t.ext) return t.type;

    using namespace std::string_view_literals;
    if (starts_with(content, "RIFF"sv) && starts_with(content, "WEBP"sv, 8)) return "image/webp";
    if (starts_with(content, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
    if (starts_with(content, "\xff\xd8\xff"sv)) return "image/jpeg";
    if (starts_with(content, "GIF87a"sv) || starts_with(content, "GIF89a"sv)) return "image/gif";
    if (starts_with(content, "\0\0\1\0"sv)) return "image/x-icon";
    if (starts_with(content, "wOFF"sv) || starts_with(content, "wOF2"sv)) return "application/font-woff";
    if (starts_with(content, "\0asm"sv)) return "application/wasm";
    return "text/html";
}

} // namespace glintara
