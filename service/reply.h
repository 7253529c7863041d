#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

#include "service/http_response.h"

namespace glintara::service {

// A JSON answer that no cache keeps.
void replyJson(HttpResponse &res, int status, const nlohmann::json &body);
// {"error": reason}.
void replyError(HttpResponse &res, int status, std::string_view reason);
// Lets pages of other origins (the desktop build's own origin) read the answer. Nothing here
// rides on cookies or the caller's origin: the key in the body is the credential.
void allowAnyOrigin(HttpResponse &res);

} // namespace glintara::service
