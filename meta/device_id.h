#pragma once
#include <string>
#include <string_view>

#include "base/ports/secure_random.h"
#include "base/ports/storage.h"

namespace nimbra {

constexpr std::string_view kDeviceIdName = "nimbra.device";

// The stored device id (12 of a-z, 0-9), made from the key alphabet when there is none;
// empty when storage fails.
std::string getDeviceId(glintara::Storage &storage, glintara::SecureRandom &random);

} // namespace nimbra
