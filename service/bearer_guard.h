#pragma once
#include <optional>
#include <string>

#include "service/http_request.h"
#include "service/http_response.h"

namespace glintara::service {

// The operator's routes: without a token configured they answer 404, as if absent; with one,
// only a request bearing it passes. False, with `res` already answered, when the request may not.
bool bearerAllows(const std::optional<std::string> &token, const HttpRequest &req, HttpResponse &res);

} // namespace glintara::service
