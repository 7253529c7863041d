// minisign signatures, checked with libsodium: the legacy form ("Ed", the file
// itself signed) and the prehashed one ("ED", its BLAKE2b-512 digest).
#pragma once

#include <string>
#include <string_view>

namespace glintara::update {

// Empty when `signatureText` (base64 of a minisign signature file) signs
// `file` with the key of `publicKeyText` (base64 of a minisign public key
// file), and a version field of its trusted comment, if any, names
// `announcedVersion`; else the reason.
std::string verifySignature(std::string_view file, std::string_view signatureText, std::string_view publicKeyText,
                            std::string_view announcedVersion);

} // namespace glintara::update
