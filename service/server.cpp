#include "service/server.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdio>

#include "service/reply.h"
#include "service/routes.h"
#include "service/sync_request.h"

namespace glintara::service {
namespace {

using Clock = std::chrono::steady_clock;

// Each request runs on one worker thread from routing to the log line.
thread_local std::optional<Clock::time_point> requestStart;

// The path only (cpp-httplib keeps the query apart), with anything unprintable escaped so a
// request cannot forge log lines.
std::string printablePath(const std::string &path) {
    std::string out;
    for (unsigned char c : path.substr(0, 300)) {
        if (c >= 0x21 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// One line per request: never a body, a header or a query, where a key could be.
void logRequest(const httplib::Request &req, const httplib::Response &res) {
    double ms = requestStart ? std::chrono::duration<double, std::milli>(Clock::now() - *requestStart).count() : 0.0;
    requestStart.reset();
    std::fprintf(stderr, "%s %s %d %.1fms\n", printablePath(req.method).c_str(), printablePath(req.path).c_str(),
                 res.status, ms);
}

const char *reasonFor(int status) {
    switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 413: return "body too large";
    default: return status >= 500 ? "internal error" : "request refused";
    }
}

// The preflight a page of another origin sends before posting JSON.
void allowPreflight(const httplib::Request &, httplib::Response &res) {
    allowAnyOrigin(res);
    res.set_header("Access-Control-Allow-Methods", "POST");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "86400");
    res.status = 204;
}

std::unique_ptr<httplib::Server> newServer(const Options &options) {
    if (options.cert.empty()) return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(options.cert.c_str(), options.key.c_str());
    if (!server->is_valid()) return nullptr;
    return server;
}

} // namespace

std::unique_ptr<httplib::Server> makeServer(ServiceContext &context, const Options &options) {
    std::unique_ptr<httplib::Server> server = newServer(options);
    if (!server) return nullptr;
    int threads = options.threads;
    server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server->set_payload_max_length(kMaxBody);
    server->set_keep_alive_max_count(10'000);
    // Answers are small and written in pieces; without this, Nagle and delayed ACKs hold each one ~40 ms.
    server->set_tcp_nodelay(true);
    server->set_pre_routing_handler([](const httplib::Request &, httplib::Response &) {
        requestStart = Clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server->set_logger(logRequest);
    // Errors cpp-httplib answers itself (413, 400, 404) get the same JSON body as the routes'.
    server->set_error_handler([](const httplib::Request &, httplib::Response &res) {
        if (res.body.empty()) replyError(res, res.status, reasonFor(res.status));
    });
    server->set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        replyError(res, 500, "internal error");
    });
    server->Options(R"(/api/(sync|hello))", allowPreflight);
    addSyncRoute(*server, context);
    addHelloRoute(*server, context);
    addStatsRoute(*server, context);
    addSeasonsRoute(*server, context);
    addStaticRoutes(*server, context);
    return server;
}

int bindServer(httplib::Server &server, const std::string &host, int port) {
    // Debian's cpp-httplib listens with a queue of 5 connections, built into the library: a burst of
    // new ones overflows it, and each one dropped waits a second or more for its retransmit. Its
    // socket hook sees the listening socket, and listen() again deepens the queue. (The hook
    // replaces the library's SO_REUSEPORT, which would let a second service share the port unnoticed.)
    auto listening = std::make_shared<int>(-1);
    server.set_socket_options([listening](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listening = sock;
    });
    int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound >= 0 && *listening >= 0) ::listen(*listening, SOMAXCONN);
    return bound;
}

} // namespace glintara::service
