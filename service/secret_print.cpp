#include "service/secret_print.h"

#include "service/key_hash.h"

namespace glintara::service {

// The keyed hash of a text no player key can be (a space), so it is no account's key hash.
SecretPrint secretPrint(std::string_view secret) {
    return {static_cast<std::int64_t>(secret.size()), KeyHasher(secret).hash("secret print")};
}

bool takesSecret(bool holdsAccounts, const std::optional<SecretPrint> &held, const SecretOffer &offer) {
    if (!holdsAccounts) return true;
    if (held) return *held == offer.print;
    return !offer.made;
}

} // namespace glintara::service
