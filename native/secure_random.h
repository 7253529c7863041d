#pragma once
#include "base/ports/secure_random.h"

namespace glintara {

// The system's cryptographic random source through libsodium.
class SodiumRandom : public SecureRandom {
public:
    SodiumRandom();
    void fill(std::span<std::uint8_t> bytes) override;
};

} // namespace glintara
