#pragma once
#include <string>
#include <string_view>

namespace glintara::service {

// The client's address behind a balancer: the last entry of every X-Forwarded-For line joined in
// order (`joined`), which is the address the balancer saw. Entries before it the client could
// have written itself. `peer` when there is no entry.
std::string forwardedClient(std::string_view joined, const std::string &peer);

} // namespace glintara::service
