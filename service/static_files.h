#pragma once
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glintara::service {

// The regular file a URL path names inside `root` (a canonical folder), "/" naming index.html.
// Nothing for "." or ".." segments, empty segments, backslashes, NUL, folders (no listing) and
// anything whose real path (symbolic links followed) lies outside the folder.
std::optional<std::filesystem::path> fileInside(const std::filesystem::path &root, std::string_view urlPath);

// Cache-Control for a file of the web build, by its path inside the folder: files under assets/
// whose names carry a content hash never change, so a year; the rest is asked for again.
std::string webCacheControl(std::string_view relativePath);

// A content coding the build stores beside a file (x.js.br, x.js.gz); the server's preference first.
struct StoredCoding {
    std::string_view name, suffix;
};
inline constexpr StoredCoding kStoredCodings[] = {{"br", ".br"}, {"gzip", ".gz"}};

// Whether a file is a stored coding of a file beside it, and so no page of its own.
bool isStoredForm(const std::filesystem::path &file);

// The codings (from kStoredCodings, in its order) stored beside a file of `root`: regular files
// inside the folder, none older than the file (a form left from an earlier build is stale).
std::vector<StoredCoding> storedCodings(const std::filesystem::path &root, const std::filesystem::path &file);

// The coding to answer with: of `stored`, the one Accept-Encoding rates highest (the earlier on a
// tie), never one it rates q=0 or leaves out ("*" standing for the rest); nothing means the
// identity file.
std::optional<StoredCoding> chooseCoding(std::string_view acceptEncoding, const std::vector<StoredCoding> &stored);

// A strong entity tag of the bytes served, so each coding of a file has its own.
std::string entityTag(std::string_view content);

// A time as an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"), and back. Browsers send back the
// Last-Modified they were given, so the obsolete date forms are not read.
std::string httpDate(std::time_t time);
std::optional<std::time_t> parseHttpDate(std::string_view text);

// The date a file changed at `modified` is served with at `now`, none while that second lasts: a
// change later within it would carry the same date, and the copy sent now would pass for current.
std::optional<std::time_t> lastModified(std::time_t modified, std::time_t now);

// Whether the client's copy is current: If-None-Match against the tag when it is sent, otherwise
// If-Modified-Since against the file's date, if it has one; empty headers mean not sent.
bool clientCopyIsCurrent(std::string_view ifNoneMatch, std::string_view ifModifiedSince, std::string_view tag,
                         std::optional<std::time_t> modified);

} // namespace glintara::service
