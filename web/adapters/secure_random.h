#pragma once
#include "base/ports/secure_random.h"

namespace glintara::web {

// The browser's crypto.getRandomValues.
class WebSecureRandom : public SecureRandom {
public:
    void fill(std::span<std::uint8_t> bytes) override;
};

} // namespace glintara::web
