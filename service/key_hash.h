#pragma once
#include <array>
#include <string>
#include <string_view>

namespace glintara::service {

// Keyed BLAKE2b of player keys, so the store never holds a key: without the secret a stolen
// database gives no key to sync with.
class KeyHasher {
public:
    explicit KeyHasher(std::string_view secret);
    std::string hash(std::string_view playerKey) const; // 64 hex digits

private:
    std::array<unsigned char, 32> key_{};
};

// Equal texts, in time that does not depend on where they differ.
bool sameSecret(std::string_view a, std::string_view b);

} // namespace glintara::service
