#include "service/static_files.h"

#include <regex>

namespace glintara::service {

namespace fs = std::filesystem;

std::optional<fs::path> fileInside(const fs::path &root, std::string_view urlPath) {
    if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
    if (urlPath.find('\0') != std::string_view::npos || urlPath.find('\\') != std::string_view::npos)
        return std::nullopt;
    std::string_view rest = urlPath.substr(1);
    if (rest.empty()) rest = "index.html";
    fs::path relative;
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = rest.find('/', start);
        if (end == std::string_view::npos) end = rest.size();
        std::string_view part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        relative /= std::string(part);
        start = end + 1;
    }
    std::error_code error;
    fs::path real = fs::canonical(root / relative, error);
    if (error || !fs::is_regular_file(real, error)) return std::nullopt;
    auto [rootEnd, realAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (rootEnd != root.end()) return std::nullopt;
    return real;
}

std::string webCacheControl(std::string_view relativePath) {
    static const std::regex hashed(R"(assets/(.*/)?[^/]*-[0-9a-f]{8,}\.[a-z0-9]+)");
    if (std::regex_match(relativePath.begin(), relativePath.end(), hashed))
        return "public, max-age=31536000, immutable";
    return "no-cache";
}

} // namespace glintara::service
