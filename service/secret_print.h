#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace glintara::service {

// What a store keeps of the secret its key hashes were made with, never the secret itself. Under
// another secret every key reads as a new empty account, and clients set their wallets to that
// answer, so a start with another secret must be refused.
struct SecretPrint {
    std::int64_t bytes = 0;
    std::string digest; // 64 hex digits
    bool operator==(const SecretPrint &) const = default;
};

SecretPrint secretPrint(std::string_view secret);

// The secret a start brings: its print, and whether it was made just now because no file held one.
struct SecretOffer {
    SecretPrint print;
    bool made = false;
};

// A store's answer to an offer: whether the start may go on, and the print it held before.
struct SecretBinding {
    bool accepted = false;
    std::optional<SecretPrint> held;
};

// A store without accounts takes any secret (and keeps its print). One with accounts takes only
// the secret they were made with; a store from before prints were kept (accounts, no print) takes
// the secret file it is given, never a new secret.
bool takesSecret(bool holdsAccounts, const std::optional<SecretPrint> &held, const SecretOffer &offer);

} // namespace glintara::service
