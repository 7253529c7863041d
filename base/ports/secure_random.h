#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace glintara {

// The platform's cryptographic random source, for identifiers that must not be guessed
// (the player key, the device id). Never the look-only Random.
class SecureRandom {
public:
    virtual ~SecureRandom() = default;
    virtual void fill(std::span<std::uint8_t> bytes) = 0;
};

} // namespace glintara
