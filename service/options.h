#pragma once
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace glintara::service {

struct Options {
    std::string host = "0.0.0.0";
    int port = 8080; // 0: any free port, printed on start
    std::string db;  // SQLite file path or postgresql://...
    std::string seasons, releases, web;
    std::string secretFile, statsTokenFile;
    std::string cert, key;     // both set: HTTPS
    bool forwardedFor = false; // behind a load balancer: the client is the last X-Forwarded-For address
    int threads = 128;         // one per open connection (cpp-httplib), so well above the expected connections
    bool help = false;
};

extern const char *const kUsage;

// The options, or a one-line reason.
std::variant<Options, std::string> parseOptions(std::span<const std::string_view> words);

} // namespace glintara::service
