#pragma once
#include <memory>
#include <string>

#include <httplib.h>

#include "service/context.h"
#include "service/options.h"

namespace glintara::service {

// The HTTP (or, with a certificate, HTTPS) server with every route, the request log and the
// limits; nothing when the certificate or key cannot be loaded.
std::unique_ptr<httplib::Server> makeServer(ServiceContext &context, const Options &options);

// Binds to host and port (0: any free port) with a queue deep enough for a burst of new
// connections; the bound port, or -1.
int bindServer(httplib::Server &server, const std::string &host, int port);

} // namespace glintara::service
