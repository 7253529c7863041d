#include "service/key_hash.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sodium.h>

namespace glintara::service {
namespace {

std::array<unsigned char, 32> digest(std::string_view text) {
    std::array<unsigned char, 32> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char *>(text.data()), text.size(),
                       nullptr, 0);
    return out;
}

bool writeNewSecret(const std::string &path, std::string &error) {
    // O_EXCL: two processes starting at once never overwrite each other's secret.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return true;
        error = "cannot create the secret file " + path + ": " + std::strerror(errno);
        return false;
    }
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    bool written = ::write(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes) && ::fsync(fd) == 0;
    ::close(fd);
    sodium_memzero(bytes, sizeof bytes);
    if (!written) error = "cannot write the secret file " + path;
    return written;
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

std::optional<std::string> loadSecret(const std::string &path, bool create, std::string &error) {
    if (create && !writeNewSecret(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the secret file " + path;
        return std::nullopt;
    }
    std::string secret((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (secret.empty()) {
        error = "the secret file " + path + " is empty";
        return std::nullopt;
    }
    return secret;
}

// Digests first, so texts of different lengths are compared in the same time too.
bool sameSecret(std::string_view a, std::string_view b) {
    auto da = digest(a), db = digest(b);
    return sodium_memcmp(da.data(), db.data(), da.size()) == 0;
}

} // namespace glintara::service
