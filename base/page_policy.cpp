#include "base/page_policy.h"

namespace glintara {

std::string contentSecurityPolicy(const std::vector<std::string> &connectOrigins) {
    std::string policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
                         "img-src 'self' data: blob:; font-src 'self'; connect-src 'self'";
    for (const std::string &origin : connectOrigins) policy += " " + origin;
    // Neither falls back to default-src; the game has no forms and no <base>.
    return policy + "; form-action 'none'; base-uri 'none'";
}

} // namespace glintara
