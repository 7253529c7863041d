/*
 * Produces the service's secret in a fixed order: read it from the file or generate it, offer its
 * print to the store, then write a generated one to disk. The store's answer decides whether the
 * secret is handed back, and a refusal is worded from the offer and the print the store held
 * before.
 */
#include "service/secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sodium.h>

namespace glintara::service {
namespace {

// lstat does not follow links, so a dangling link counts as present. Errors other than ENOENT do
// too: an unreadable folder leads to a failed read, not to a new secret.
bool missing(const std::string &path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

std::optional<std::string> readSecret(const std::string &path, std::string &error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the secret file " + path;
        return std::nullopt;
    }
    // The bytes are taken as they are, so a newline at the end belongs to the secret: 32 bytes and
    // a newline make a secret of 33.
    std::string secret((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (secret.empty()) {
        error = "the secret file " + path + " is empty";
        return std::nullopt;
    }
    return secret;
}

std::string newSecret() {
    std::string secret(32, '\0');
    randombytes_buf(secret.data(), secret.size());
    return secret;
}

bool writeSecret(const std::string &path, const std::string &secret, std::string &error) {
    // O_EXCL: a file that turned up since it was found missing is never overwritten.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create the secret file " + path + ": " + std::strerror(errno);
        return false;
    }
    bool written = ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) error = "cannot write the secret file " + path;
    return written;
}

std::string refusal(const std::string &path, const SecretOffer &offer, const SecretBinding &binding) {
    if (offer.made)
        return "the secret file " + path + " is missing, and the accounts in the store were made with it; " +
               "restore it from a backup";
    // Checked after offer.made, since the size of a secret generated just now would tell the
    // operator nothing about the file.
    if (binding.held && binding.held->bytes != offer.print.bytes)
        return "the secret file " + path + " holds " + std::to_string(offer.print.bytes) +
               " bytes, but the accounts in the store were made with a secret of " +
               std::to_string(binding.held->bytes) + " bytes";
    return "the secret file " + path + " is not the secret the accounts in the store were made with";
}

} // namespace

std::optional<std::string> startSecret(Store &store, const std::string &path, bool mayMake, std::string &error) {
    bool made = mayMake && missing(path);
    std::optional<std::string> secret = made ? newSecret() : readSecret(path, error);
    if (!secret) return std::nullopt;
    SecretOffer offer{secretPrint(*secret), made};
    // An accepted print is kept before a generated secret reaches the disk. If that write fails, a
    // later start can offer another, because takesSecret accepts any secret while there are no
    // accounts.
    std::optional<SecretBinding> binding = store.bindSecret(offer);
    if (!binding) {
        error = "cannot keep the secret's print in the store";
        return std::nullopt;
    }
    if (!binding->accepted) {
        error = refusal(path, offer, *binding);
        return std::nullopt;
    }
    // Written only once the store took it: a new file beside a store it does not open would be
    // mistaken for the secret the accounts were made with.
    if (made && !writeSecret(path, *secret, error)) return std::nullopt;
    return secret;
}

} // namespace glintara::service
