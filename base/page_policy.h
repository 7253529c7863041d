// The Content-Security-Policy every HTML answer carries.
#pragma once

#include <string>
#include <vector>

namespace glintara {

// Scripts, styles and fonts from the page's own origin only; images also from
// data: and blob:; requests to the own origin and the given https origins.
// The page is WebAssembly, so script-src allows compiling it. No form is
// sent and no <base> is followed. The host and the service both use it.
std::string contentSecurityPolicy(const std::vector<std::string> &connectOrigins);

} // namespace glintara
