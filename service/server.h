#pragma once
#include <memory>

#include <httplib.h>

#include "service/context.h"
#include "service/options.h"

namespace glintara::service {

// The HTTP (or, with a certificate, HTTPS) server with every route, the request log and the
// limits; nothing when the certificate or key cannot be loaded.
std::unique_ptr<httplib::Server> makeServer(ServiceContext &context, const Options &options);

} // namespace glintara::service
