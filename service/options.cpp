#include "service/options.h"

#include <charconv>
#include <map>

namespace glintara::service {

const char *const kUsage = R"(Usage: glintara-service --db PATH|postgresql://... [options]
The game service: season file, cloud sync, daily hello, update files and the web build.

  --db PATH|URL            SQLite file (created on first start) or a PostgreSQL connection string
  --port N                 port to listen on (default 8080; 0 picks a free one)
  --host ADDR              address to listen on (default 0.0.0.0)
  --seasons FILE           season file served at /seasons.json (default: the built-in one)
  --releases DIR           folder served under /updates/
  --web DIR                the web build served at /
  --secret-file FILE       secret for the key hash (SQLite default: <db>.secret, made on first start;
                           required with PostgreSQL so that every instance shares it)
  --stats-token-file FILE  token for GET /api/stats (none: /api/stats answers 404)
  --cert FILE --key FILE   serve HTTPS with this certificate and private key
  --forwarded-for          take the client's address for the join limit from the last
                           X-Forwarded-For entry (only behind a load balancer that sets it)
  --threads N              worker threads, one per open connection (default 128)
  --help                   this text
)";

namespace {

bool readInt(const std::string &text, int low, int high, int &out) {
    int n = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < low || n > high) return false;
    out = n;
    return true;
}

} // namespace

std::variant<Options, std::string> parseOptions(const std::vector<std::string> &args) {
    Options options;
    const std::map<std::string, std::string *> texts = {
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
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &name = args[i];
        if (name == "--help" || name == "-h") {
            options.help = true;
            return options;
        }
        if (name == "--forwarded-for") {
            options.forwardedFor = true;
            continue;
        }
        bool known = texts.count(name) || name == "--port" || name == "--threads";
        if (!known) return "unknown option " + name + " (see --help)";
        if (i + 1 >= args.size() || args[i + 1].empty()) return name + " needs a value";
        const std::string &value = args[++i];
        if (name == "--port") {
            if (!readInt(value, 0, 65535, options.port)) return "--port must be a number from 0 to 65535";
        } else if (name == "--threads") {
            if (!readInt(value, 1, 4096, options.threads)) return "--threads must be a number from 1 to 4096";
        } else {
            *texts.at(name) = value;
        }
    }
    if (options.db.empty()) return "--db is required (see --help)";
    if (options.cert.empty() != options.key.empty()) return "--cert and --key go together";
    return options;
}

} // namespace glintara::service
