/*
 * Reads the words from left to right into an Options that starts with its defaults, and stops at
 * the first one it cannot accept, returning the reason as the variant's string. One flag table
 * serves both the parser and, through optionFlags, the environment's variables. Rules that join
 * several options are checked after the last word, so the order of flags does not matter.
 */
#include "service/options.h"

#include <map>

#include "base/args.h"
#include "base/whole_number.h"

namespace glintara::service {

// The defaults named here are typed by hand and must be kept equal to the initialisers in Options.
const char *const kUsage = R"(Usage: glintara-service --db PATH|postgresql://... [options]
The game service: season file, cloud sync, daily hello, update files and the web build.

  --db PATH|URL            SQLite file (created on first start) or a PostgreSQL connection string
  --port N                 port to listen on (default 8080; 0 picks a free one)
  --host ADDR              address to listen on (default 127.0.0.1, this machine only; 0.0.0.0 for
                           every address)
  --seasons FILE           season file served at /seasons.json (default: the built-in one)
  --releases DIR           folder served under /updates/
  --web DIR                the web build served at /
  --secret-file FILE       secret for the key hash (SQLite default: <db>.secret, made on first start;
                           required with PostgreSQL so that every instance shares it)
  --stats-token-file FILE  token for GET /api/stats (none: /api/stats answers 404)
  --cert FILE --key FILE   serve HTTPS with this certificate and private key
  --forwarded-for          take the client's address from the last X-Forwarded-For entry (only
                           behind a load balancer that adds it); no connection cap per address then
  --threads N              worker threads for the requests (default 64); connections cost none
  --max-connections N      open connections in all (default: what the descriptor limit allows);
                           when full, the connection idle longest is closed for a new one
  --max-connections-per-address N
                           open connections from one address (default 64)
  --read-timeout SECONDS   time for a request's whole head, and again for its whole body (default 10)
  --help                   this text
  --version                the program's version
)";

namespace {

// The 0 marks a switch, which takes no value. A flag added here also needs a branch or a `texts`
// entry in parseOptions, or the lookup there throws. --help and --version are absent because main
// answers them before parsing.
constexpr Flag kFlags[] = {
    {"--forwarded-for", 0},
    {"--host"},
    {"--port"},
    {"--db"},
    {"--seasons"},
    {"--releases"},
    {"--web"},
    {"--secret-file"},
    {"--stats-token-file"},
    {"--cert"},
    {"--key"},
    {"--threads"},
    {"--max-connections"},
    {"--max-connections-per-address"},
    {"--read-timeout"},
};

} // namespace

// The table is static, so the span stays valid for the whole run.
std::span<const Flag> optionFlags() { return kFlags; }

std::variant<Options, std::string> parseOptions(std::span<const std::string_view> words) {
    Options options;
    // Options stored as given, with no check but that they are not empty. The pointers lead into
    // this call's `options`, so the map must not outlive it.
    const std::map<std::string_view, std::string *> texts = {
        {"--host", &options.host},
        {"--db", &options.db},
        {"--seasons", &options.seasons},
        {"--releases", &options.releases},
        {"--web", &options.web},
        {"--secret-file", &options.secretFile},
        {"--stats-token-file", &options.statsTokenFile},
        {"--cert", &options.cert},
        {"--key", &options.key},
    };
    // A repeated flag overwrites the earlier value, which is how the command line wins over the
    // environment. Each value is still checked on its way: GLINTARA_PORT=abc is refused even when
    // a valid --port follows.
    for (const Arg &arg : readArgs(words, {.flags = kFlags})) {
        const std::string name(arg.word);
        // Missing is let through here because the flag itself is known; it gets the clearer "needs
        // a value" below.
        if (arg.kind != Arg::Kind::Flag && arg.kind != Arg::Kind::Missing)
            return "unknown option " + name + " (see --help)";
        // Has to come before the value is read, since a switch has none.
        if (name == "--forwarded-for") {
            options.forwardedFor = true;
            continue;
        }
        // Missing is tested first, so values[0] is read only when there is a value.
        if (arg.kind == Arg::Kind::Missing || arg.values[0].empty()) return name + " needs a value";
        std::string_view value = arg.values[0];
        if (name == "--port") {
            std::optional<int> port = wholeNumber(value, 0, 65535);
            if (!port) return "--port must be a number from 0 to 65535";
            options.port = *port;
        } else if (name == "--threads") {
            std::optional<int> threads = wholeNumber(value, 1, 4096);
            if (!threads) return "--threads must be a number from 1 to 4096";
            options.threads = *threads;
        } else if (name == "--max-connections") {
            // 0 cannot be asked for: in maxConnections it means "not given", and main then
            // replaces it with what the descriptor limit allows.
            std::optional<int> count = wholeNumber(value, 1, 1'000'000);
            if (!count) return "--max-connections must be a number from 1 to 1000000";
            options.maxConnections = *count;
        } else if (name == "--max-connections-per-address") {
            std::optional<int> count = wholeNumber(value, 1, 1'000'000);
            if (!count) return "--max-connections-per-address must be a number from 1 to 1000000";
            options.maxPerAddress = *count;
        } else if (name == "--read-timeout") {
            std::optional<int> seconds = wholeNumber(value, 1, 3600);
            if (!seconds) return "--read-timeout must be a number of seconds from 1 to 3600";
            options.readTimeout = *seconds;
        } else {
            *texts.at(name) = value;
        }
    }
    if (options.db.empty()) return "--db is required (see --help)";
    // True when exactly one of the two is empty; both or neither is fine.
    if (options.cert.empty() != options.key.empty()) return "--cert and --key go together";
    return options;
}

} // namespace glintara::service
