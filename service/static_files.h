#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace glintara::service {

// The regular file a URL path names inside `root` (a canonical folder), "/" naming index.html.
// Nothing for "." or ".." segments, empty segments, backslashes, NUL, folders (no listing) and
// anything whose real path (symbolic links followed) lies outside the folder.
std::optional<std::filesystem::path> fileInside(const std::filesystem::path &root, std::string_view urlPath);

// Cache-Control for a file of the web build, by its path inside the folder: files under assets/
// whose names carry a content hash never change, so a year; the rest is asked for again.
std::string webCacheControl(std::string_view relativePath);

} // namespace glintara::service
