#include "native/secure_random.h"

#include <cstdlib>

#include <sodium.h>

namespace glintara {

SodiumRandom::SodiumRandom() {
    // Without a working random source no identifier may be made at all.
    if (sodium_init() < 0) std::abort();
}

void SodiumRandom::fill(std::span<std::uint8_t> bytes) { randombytes_buf(bytes.data(), bytes.size()); }

} // namespace glintara
