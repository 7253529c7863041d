#pragma once
#include <chrono>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>

#include "service/connection_table.h"
#include "service/metrics.h"
#include "service/router.h"

namespace glintara::service {

// What every connection of one server shares.
struct ConnectionEnv {
    const Router &router;
    ConnectionTable &table;
    boost::asio::thread_pool &workers; // most routes run here: they may block on the store
    boost::asio::ssl::context *tls;    // null: plain HTTP
    bool forwardedFor;                 // the client address is the balancer's last X-Forwarded-For entry
    std::chrono::seconds readTimeout;  // for the whole head, and again for the whole body
    Metrics &metrics;
};

// Takes over an accepted socket (its executor a strand of its own): admitted by the table or
// closed at once, then one request after another, each parsed and checked on the strand, answered
// on a worker (or on the strand, for a route that never waits), written back on the strand.
void startConnection(boost::asio::ip::tcp::socket socket, const ConnectionEnv &env);

} // namespace glintara::service
