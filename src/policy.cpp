/*
 * Builds the Content-Security-Policy value; connect-src stands last in the fixed text, so the
 * given origins, each after a space, extend that directive.
 */
#include "src/policy.h"

namespace glintara {

std::string content_security_policy(const std::vector<std::string>& connect_origins) {
  std::string policy =
      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
      "img-src 'self' data: blob:; font-src 'self'; connect-src 'self'";
  for (const std::string& origin : connect_origins) policy += " " + origin;
  return policy;
}

}  // namespace glintara
