#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>

#include "service/connection.h"
#include "service/connection_table.h"
#include "service/context.h"
#include "service/operations.h"
#include "service/options.h"
#include "service/router.h"

namespace glintara::service {

// The HTTP (or, with a certificate, HTTPS) server with every route: a few I/O threads accept,
// read and write; the routes run on a pool of workers.
class Server {
public:
    // Nothing when the certificate or key cannot be loaded.
    static std::unique_ptr<Server> make(ServiceContext &context, Operations &operations, const Options &options);
    Server(const Options &options, Metrics &metrics);

    // Binds to host and port (0: any free port); the bound port, or -1.
    int bind(const std::string &host, int port);
    // Serves until stop(): then takes no new connection, closes the idle ones, lets answers in
    // flight finish (for at most kStopGrace) and returns.
    void run();
    // From any thread, any time after make().
    void stop();

private:
    void accept();
    void beginStop();
    void awaitConnectionsClosed(std::chrono::steady_clock::time_point deadline);

    Router router_;
    ConnectionTable table_;
    std::optional<boost::asio::ssl::context> tls_;
    boost::asio::thread_pool workers_;
    boost::asio::io_context io_;
    boost::asio::strand<boost::asio::io_context::executor_type> control_; // the acceptor and the stop
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer timer_;
    ConnectionEnv env_;
    bool stopping_ = false; // on control_
};

} // namespace glintara::service
