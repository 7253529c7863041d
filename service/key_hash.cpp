#include "service/key_hash.h"

#include <sodium.h>

namespace glintara::service {
namespace {

std::array<unsigned char, 32> digest(std::string_view text) {
    std::array<unsigned char, 32> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char *>(text.data()), text.size(),
                       nullptr, 0);
    return out;
}

} // namespace

// The file may hold any number of bytes; its digest is the hash key, always of the size BLAKE2b wants.
KeyHasher::KeyHasher(std::string_view secret) : key_(digest(secret)) {}

std::string KeyHasher::hash(std::string_view playerKey) const {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(playerKey.data()), playerKey.size(),
                       key_.data(), key_.size());
    char hex[sizeof out * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return std::string(hex, sizeof out * 2);
}

// Digests first, so texts of different lengths are compared in the same time too.
bool sameSecret(std::string_view a, std::string_view b) {
    auto da = digest(a), db = digest(b);
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

} // namespace glintara::service
