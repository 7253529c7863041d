// glintara-service: the game service (season file, cloud sync, daily hello, update files and the
// web build). See --help; README.md's "The game service" for running it.
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include <sodium.h>

#include "base/args.h"
#include "base/help_answer.h"
#include "generated/version.h"
#include "meta/json_text.h"
#include "meta/season_file.h"
#include "service/descriptor_limit.h"
#include "service/counted_store.h"
#include "service/open_store.h"
#include "service/operations.h"
#include "service/option_environment.h"
#include "service/options.h"
#include "service/schema_steps.h"
#include "service/secret_file.h"
#include "service/server.h"

namespace {

using namespace glintara::service;
namespace fs = std::filesystem;

int refuse(const std::string &line) {
    std::fprintf(stderr, "glintara-service: %s\n", line.c_str());
    return 2;
}

std::optional<std::string> readText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The operator's file as written, when valid; the built-in one when none is given.
std::optional<std::string> seasonsText(const Options &options, std::string &error) {
    if (options.seasons.empty()) return nimbra::seasonFileJson(nimbra::builtinSeasonFile()).dump();
    std::optional<std::string> text = readText(options.seasons);
    if (!text) {
        error = "cannot read the season file " + options.seasons;
        return std::nullopt;
    }
    if (!nimbra::isValidSeasonFile(nimbra::parseJsonText(*text))) {
        error = options.seasons + " is not a valid season file";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> statsToken(const Options &options, std::string &error) {
    if (options.statsTokenFile.empty()) return std::string();
    std::optional<std::string> token = readText(options.statsTokenFile);
    while (token && !token->empty() && (token->back() == '\n' || token->back() == '\r')) token->pop_back();
    if (!token || token->empty()) {
        error = "cannot read a token from " + options.statsTokenFile;
        return std::nullopt;
    }
    return token;
}

// A served folder as a canonical path; empty when not given.
std::optional<fs::path> folder(const std::string &path, const char *option, std::string &error) {
    if (path.empty()) return fs::path();
    std::error_code code;
    fs::path real = fs::canonical(path, code);
    if (code || !fs::is_directory(real, code)) {
        error = std::string(option) + ": " + path + " is not a folder";
        return std::nullopt;
    }
    return real;
}

// SIGINT and SIGTERM stop the server from a thread of their own (stopping inside a signal
// handler is not safe); the store then finishes what is queued and closes.
sigset_t stopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

std::thread stopOnSignal(Server &server) {
    sigset_t signals = stopSignals();
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
}

int run(const Options &options) {
    // Blocked before any thread starts, so every thread inherits it and only the stopper takes them.
    sigset_t signals = stopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    if (sodium_init() < 0) return refuse("libsodium cannot start");
    std::string error;
    std::optional<std::string> seasons = seasonsText(options, error);
    std::optional<std::string> token = seasons ? statsToken(options, error) : std::nullopt;
    std::optional<fs::path> releases = token ? folder(options.releases, "--releases", error) : std::nullopt;
    std::optional<fs::path> web = releases ? folder(options.web, "--web", error) : std::nullopt;
    if (!web) return refuse(error);

    bool pg = isPgAddress(options.db);
    if (pg && options.secretFile.empty()) return refuse("--secret-file is required with PostgreSQL");
    // The store first: the secret is checked against the print it keeps (and, for SQLite, a second
    // process is refused before it could make a secret of its own).
    std::unique_ptr<Store> store = openStore(options.db, error);
    if (!store) return refuse(error);
    std::string secretPath = options.secretFile.empty() ? options.db + ".secret" : options.secretFile;
    std::optional<std::string> secret = startSecret(*store, secretPath, options.secretFile.empty(), error);
    if (!secret) return refuse(error);
    Operations operations(*store, std::string(glintara::kVersion));
    CountedStore counted(*store, operations.metrics);
    ServiceContext context{counted, KeyHasher(*secret), *seasons, std::nullopt, *releases, *web};
    if (!token->empty()) context.statsToken = *token;

    std::unique_ptr<Server> server = Server::make(context, operations, options);
    if (!server) return refuse("cannot load the certificate " + options.cert + " or its key " + options.key);
    int port = server->bind(options.host, options.port);
    if (port < 0)
        return refuse("cannot listen on " + options.host +
                      (options.port ? " port " + std::to_string(options.port) : std::string()));
    std::thread stopper = stopOnSignal(*server);
    std::printf("glintara-service listening on %s://%s:%d/ (version %s, schema version %d)\n",
                options.cert.empty() ? "http" : "https", options.host.c_str(), port,
                std::string(glintara::kVersion).c_str(), schemaVersion());
    std::fflush(stdout);
    server->run();
    // Stopped by a signal, which the stopper has taken.
    stopper.join();
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    try {
        const std::vector<std::string_view> given = glintara::argWords(argc, argv);
        const std::string help = std::string(kUsage) + "\n" + environmentHelp(optionFlags());
        if (auto answered = glintara::answerHelpOrVersion(given, "glintara-service", glintara::kVersion, help))
            return *answered;
        // The environment's words first, so the command line's come later and win.
        auto fromEnvironment = environmentWords(optionFlags(), [](const char *name) { return std::getenv(name); });
        if (auto *reason = std::get_if<std::string>(&fromEnvironment)) return refuse(*reason);
        const auto &environment = std::get<std::vector<std::string>>(fromEnvironment);
        std::vector<std::string_view> words(environment.begin(), environment.end());
        words.insert(words.end(), given.begin(), given.end());
        auto parsed = parseOptions(words);
        if (auto *reason = std::get_if<std::string>(&parsed)) return refuse(*reason);
        Options &options = std::get<Options>(parsed);
        if (options.maxConnections == 0) options.maxConnections = int(connectionsTheDescriptorsAllow());
        if (run(options) != 0) return 2;
        // Said once the store has closed, with what was queued committed.
        std::fprintf(stderr, "glintara-service: stopped\n");
        return 0;
    } catch (const std::exception &e) { return refuse(std::string("stopped: ") + e.what()); }
}
