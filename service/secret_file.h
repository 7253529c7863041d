#pragma once
#include <optional>
#include <string>

#include "service/store.h"

namespace glintara::service {

// The secret the service starts with, read from `path` and offered to the store. With `mayMake`, a
// missing file is made (mode 0600, 32 random bytes), but only for a store that holds no account.
// Nothing, and a one-line `error`, when the file cannot be read or made, is empty, or is not the
// secret the store's accounts were made with.
std::optional<std::string> startSecret(Store &store, const std::string &path, bool mayMake, std::string &error);

} // namespace glintara::service
