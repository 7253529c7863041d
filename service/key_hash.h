#pragma once
#include <array>
#include <optional>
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

// The secret file's bytes. With `create`, a missing file is made (mode 0600) with 32 random bytes.
// Nothing, and a one-line `error`, when it cannot be read or made or is empty.
std::optional<std::string> loadSecret(const std::string &path, bool create, std::string &error);

// Equal texts, in time that does not depend on where they differ.
bool sameSecret(std::string_view a, std::string_view b);

} // namespace glintara::service
