// The updater's HTTPS client (libcurl): https only, redirects only to https,
// bounded in size and time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace glintara::update {

using Headers = std::vector<std::pair<std::string, std::string>>;

inline constexpr std::uint64_t kMaxManifestBytes = 1024 * 1024;
inline constexpr std::uint64_t kMaxDownloadBytes = 256ull * 1024 * 1024;
inline constexpr long kConnectTimeoutMs = 30 * 1000;
inline constexpr long kOverallTimeoutMs = 10 * 60 * 1000;

struct HttpRequest {
    std::string url;
    std::string accept; // sent unless `headers` name Accept
    Headers headers;    // the caller's own
    std::string userAgent;
    std::optional<long> timeoutMs; // overall; only shortens kOverallTimeoutMs
    std::string proxy;
    std::string caFile; // trusted certificates instead of the system's, when set
    std::uint64_t maxBytes = kMaxManifestBytes;
    // Once the status line and headers are in, for a 2xx answer: the
    // Content-Length value (nothing when absent or malformed).
    std::function<void(std::optional<std::uint64_t>)> onStart;
    // Each received piece of a 2xx body, in order.
    std::function<void(const char *data, size_t size)> onChunk;
};

struct HttpResponse {
    std::string error; // the request failed: no answer, or over a limit
    long status = 0;
    std::string reason; // the status line's reason phrase
    std::string body;   // 2xx answers only
};

HttpResponse httpGet(const HttpRequest &request);

// A Content-Length value: decimal digits, a leading "+" allowed.
std::optional<std::uint64_t> parseContentLength(const std::string &value);

} // namespace glintara::update
