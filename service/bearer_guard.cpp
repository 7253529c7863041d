#include "service/bearer_guard.h"

#include "service/key_hash.h"
#include "service/reply.h"

namespace glintara::service {

bool bearerAllows(const std::optional<std::string> &token, const HttpRequest &req, HttpResponse &res) {
    if (!token) {
        replyError(res, 404, "not found");
        return false;
    }
    std::string sent = req.header("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    bool bearer = sent.starts_with(kBearer);
    // Compared in full even without the scheme, so the time tells nothing about the token.
    bool same = sameSecret(bearer ? std::string_view(sent).substr(kBearer.size()) : std::string_view(), *token);
    if (bearer && same) return true;
    res.setHeader("WWW-Authenticate", "Bearer");
    replyError(res, 401, "wrong or missing token");
    return false;
}

} // namespace glintara::service
