#pragma once
#include <cstddef>

namespace glintara::service {

// Raises the soft limit on open descriptors to the hard one (at most 65,536) and gives how many
// connections that leaves room for, keeping some for the store, its log and the listening socket.
std::size_t connectionsTheDescriptorsAllow();

} // namespace glintara::service
