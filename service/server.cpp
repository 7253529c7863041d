/*
 * Accepts TCP connections, hands each to startConnection with the shared env_, and shuts down
 * within a time limit. The calls go make(), bind(), then run(), which blocks its caller while the
 * I/O threads drive io_. Accepting, the retry after a failed accept and the stop all run on the
 * control_ strand, so stopping_ and timer_ need no lock.
 */
#include "service/server.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <boost/asio/post.hpp>

#include "service/http_limits.h"
#include "service/routes.h"

namespace glintara::service {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// The I/O threads only parse and copy; the workers do the rest.
unsigned ioThreads() { return std::clamp(std::thread::hardware_concurrency(), 1u, 4u); }

// No certificate path means plain HTTP. A file that fails to load throws out of the Server
// constructor, and make() turns that into a null result.
std::optional<asio::ssl::context> tlsContext(const Options &options) {
    if (options.cert.empty()) return std::nullopt;
    asio::ssl::context tls(asio::ssl::context::tls_server);
    // With these versions off, TLS 1.2 is the oldest a client can use.
    tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                    asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    tls.use_certificate_chain_file(options.cert);
    tls.use_private_key_file(options.key, asio::ssl::context::pem);
    if (SSL_CTX_check_private_key(tls.native_handle()) != 1) throw std::runtime_error("the key does not match");
    return tls;
}

} // namespace

std::unique_ptr<Server> Server::make(ServiceContext &context, Operations &operations, const Options &options) {
    std::unique_ptr<Server> server;
    try {
        server = std::make_unique<Server>(options, operations.metrics);
    } catch (const std::exception &) { return nullptr; }
    // Every route is added before the caller gets the server, so none is registered while requests
    // are being served.
    addPreflightRoutes(server->router_);
    addSyncRoute(server->router_, context);
    addHelloRoute(server->router_, context);
    addStatsRoute(server->router_, context);
    addHealthRoute(server->router_, operations);
    addMetricsRoute(server->router_, context, operations, server->table_);
    addSeasonsRoute(server->router_, context);
    addStaticRoutes(server->router_, context);
    return server;
}

// Members are built in the order the header declares them: io_ before the strand, acceptor and
// timer that run on it, and tls_ before env_ takes its address. Reordering the declarations would
// break this.
Server::Server(const Options &options, Metrics &metrics)
    // Behind a balancer every connection comes from it: no cap per address there.
    : table_(std::size_t(options.maxConnections), options.forwardedFor ? 0 : std::size_t(options.maxPerAddress)),
      tls_(tlsContext(options)), workers_(std::size_t(options.threads)), control_(asio::make_strand(io_)),
      acceptor_(control_), timer_(control_), env_{router_,
                                                  table_,
                                                  workers_,
                                                  tls_ ? &*tls_ : nullptr,
                                                  options.forwardedFor,
                                                  std::chrono::seconds(options.readTimeout),
                                                  metrics} {}

int Server::bind(const std::string &host, int port) {
    boost::system::error_code ec;
    tcp::resolver resolver(io_);
    auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive, ec);
    if (ec || found.empty()) return -1;
    // Only the first address found is bound, even when the host name resolves to several.
    tcp::endpoint endpoint = *found.begin();
    acceptor_.open(endpoint.protocol(), ec);
    // Not SO_REUSEPORT, which would let a second service share the port unnoticed.
    if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return -1;
    // Read back from the socket, because with port 0 the system chose the number.
    return acceptor_.local_endpoint().port();
}

void Server::run() {
    asio::post(control_, [this] { accept(); });
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is an I/O thread too: with ioThreads() at 4, three
    // are started here. An unknown core count reads as 0 and is clamped to 1, so none is.
    for (unsigned i = 1; i < ioThreads(); ++i) threads.emplace_back([this] { io_.run(); });
    io_.run();
    for (std::thread &thread : threads) thread.join();
    workers_.join();
}

void Server::stop() {
    // Posted, so any thread may call it. A stop posted before run() is handled ahead of the first
    // accept, which then meets a closed acceptor and ends on stopping_.
    asio::post(control_, [this] { beginStop(); });
}

void Server::accept() {
    // Each socket gets a strand of its own, so one connection's handlers do not overlap while
    // different connections spread over the I/O threads.
    acceptor_.async_accept(asio::make_strand(io_), [this](boost::system::error_code ec, tcp::socket socket) {
        if (stopping_ || ec == asio::error::operation_aborted) return;
        if (ec) {
            // Out of descriptors, most likely: try again shortly rather than spin.
            timer_.expires_after(std::chrono::milliseconds(50));
            timer_.async_wait([this](boost::system::error_code) {
                if (!stopping_) accept();
            });
            return;
        }
        startConnection(std::move(socket), env_);
        accept();
    });
}

void Server::beginStop() {
    // A second stop must not start the wait again with a later deadline.
    if (stopping_) return;
    stopping_ = true;
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    timer_.cancel();
    table_.closeAll();
    awaitConnectionsClosed(std::chrono::steady_clock::now() + kStopGrace);
}

// Looks again every 20 ms, with the deadline passed along unchanged. Once the table is empty it
// sets no new timer, so io_ runs out of work and run() can return.
void Server::awaitConnectionsClosed(std::chrono::steady_clock::time_point deadline) {
    if (table_.size() == 0) return;
    // Past the deadline, io_.stop() ends the loop in every I/O thread and leaves pending handlers
    // unrun; run() still joins the workers afterwards.
    if (std::chrono::steady_clock::now() >= deadline) return io_.stop();
    timer_.expires_after(std::chrono::milliseconds(20));
    timer_.async_wait([this, deadline](boost::system::error_code) { awaitConnectionsClosed(deadline); });
}

} // namespace glintara::service
