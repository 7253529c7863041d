#pragma once
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/args.h"

namespace glintara::service {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8080; // 0: any free port, printed on start
    std::string db;  // SQLite file path or postgresql://...
    std::string seasons, releases, web;
    std::string secretFile, statsTokenFile;
    std::string cert, key;     // both set: HTTPS
    bool forwardedFor = false; // behind a load balancer: the client is the last X-Forwarded-For address
    int threads = 64;          // workers for the routes; enough syncs in flight for the store to batch them
    int maxConnections = 0;    // 0: from the descriptor limit
    int maxPerAddress = 64;
    int readTimeout = 10; // seconds, for the whole head and again for the whole body
};

extern const char *const kUsage;
// Every flag parseOptions reads, for the environment's variables.
std::span<const Flag> optionFlags();

// The options, or a one-line reason.
std::variant<Options, std::string> parseOptions(std::span<const std::string_view> words);

} // namespace glintara::service
