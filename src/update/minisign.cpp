/*
 * Checks a file against a minisign signature with libsodium; an empty result means it passed,
 * other text says why not. verifySignature decodes the key and signature texts, compares their key
 * ids, and verifies two signatures with the same public key: one over the file, one over that
 * signature plus the trusted comment. The version inside the comment is compared with the
 * announced one only after both have verified. The helpers report malformed input as nullopt,
 * which becomes an error text.
 */
#include "src/update/minisign.h"

#include <sodium.h>

#include <optional>
#include <vector>

#include "src/update/version.h"

namespace glintara::update {
namespace {

constexpr const char *kEncoding = "Invalid encoding in minisign data";
constexpr size_t kKeyIdBytes = 8;

std::optional<std::string> fromBase64(std::string_view text) {
    // Four characters decode to at most three bytes; the extra three cover a remainder, since too
    // small a buffer would make decoding fail. Ten characters reserve 9 bytes, and resize then
    // cuts to the real length.
    std::string out(text.size() / 4 * 3 + 3, '\0');
    size_t length = 0;
    const char *end = nullptr;
    // No characters are set to be ignored, so line breaks inside the base64 are not skipped, and
    // the comparison with `end` rejects anything left after it, a final newline included.
    if (sodium_base642bin(reinterpret_cast<unsigned char *>(out.data()), out.size(), text.data(), text.size(), nullptr,
                          &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    out.resize(length);
    return out;
}

// The lines of a decoded file, without their line ends; text only.
std::optional<std::vector<std::string>> lines(const std::string &decoded) {
    std::vector<std::string> out;
    // A last line without a line end is kept, and a final line end adds no empty line: "a\r\nb\n"
    // gives "a" and "b".
    for (size_t at = 0; at < decoded.size();) {
        size_t end = decoded.find('\n', at);
        if (end == std::string::npos) end = decoded.size();
        std::string line = decoded.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        at = end + 1;
    }
    for (const std::string &line : out)
        for (unsigned char c : line)
            if (c == 0) return std::nullopt;
    return out;
}

bool isEd(std::string_view mark) { return mark.size() == 2 && mark[0] == 'E' && (mark[1] == 'd' || mark[1] == 'D'); }

const unsigned char *bytes(std::string_view s) { return reinterpret_cast<const unsigned char *>(s.data()); }

// The first tab-separated field of the trusted comment beginning "version:".
std::optional<std::string> signedVersion(std::string_view comment) {
    // `<=` allows one more round at the very end, so an empty comment or one ending in a tab
    // yields an empty last field. "timestamp:1\tversion:1.2.0" gives "1.2.0".
    for (size_t at = 0; at <= comment.size();) {
        size_t end = comment.find('\t', at);
        if (end == std::string_view::npos) end = comment.size();
        std::string_view field = comment.substr(at, end - at);
        if (field.substr(0, 8) == "version:") return std::string(field.substr(8));
        at = end + 1;
    }
    return std::nullopt;
}

bool sameVersion(const std::string &a, std::string_view b) {
    // Compared as versions when both parse; otherwise the texts must match exactly.
    auto va = parseVersion(a), vb = parseVersion(b);
    if (va && vb) return compareVersions(*va, *vb) == 0;
    return a == b;
}

} // namespace

std::string verifySignature(std::string_view file, std::string_view signatureText, std::string_view publicKeyText,
                            std::string_view announcedVersion) {
    // sodium_init returns 1 when it has run before, so repeated calls are fine and only a negative
    // result is a failure.
    if (sodium_init() < 0) return "the signature library could not start";

    // The key: base64 of "untrusted comment: ...\n<base64 of Ed, key id, key>".
    auto keyFile = fromBase64(publicKeyText);
    auto keyLines = keyFile ? lines(*keyFile) : std::nullopt;
    if (!keyLines || keyLines->size() < 2) return kEncoding;
    auto key = fromBase64((*keyLines)[1]);
    // 2 + 8 + 32 = 42 bytes. The exact size is what makes the fixed offsets into the key below
    // valid; the signature is likewise held to 2 + 8 + 64 = 74.
    if (!key || key->size() != 2 + kKeyIdBytes + crypto_sign_PUBLICKEYBYTES) return kEncoding;
    if (!isEd(std::string_view(*key).substr(0, 2)))
        return "This signature algorithm is not supported by this implementation";

    // The signature: comment, base64 of (mark, key id, signature), trusted comment, global signature.
    auto signatureFile = fromBase64(signatureText);
    auto signatureLines = signatureFile ? lines(*signatureFile) : std::nullopt;
    if (!signatureLines)
        return "The signature could not be decoded; it must be the content of the signature file as text";
    if (signatureLines->size() < 4) return kEncoding;
    auto signature = fromBase64((*signatureLines)[1]);
    const std::string &trustedLine = (*signatureLines)[2];
    auto global = fromBase64((*signatureLines)[3]);
    constexpr std::string_view kTrusted = "trusted comment: ";
    if (!signature || signature->size() != 2 + kKeyIdBytes + crypto_sign_BYTES || !global ||
        global->size() != crypto_sign_BYTES || trustedLine.rfind(kTrusted, 0) != 0)
        return kEncoding;
    std::string_view mark = std::string_view(*signature).substr(0, 2);
    if (mark != "Ed" && mark != "ED") return "Unexpected signature algorithm";
    // Bytes 2 to 9 hold the key id in both. Comparing them first gives a clearer message than a
    // failed verification would.
    if (signature->compare(2, kKeyIdBytes, *key, 2, kKeyIdBytes) != 0)
        return "The signature was created with a different key than the one provided";

    // These point into `key` and `signature`, which must stay unchanged while they are used.
    const unsigned char *publicKey = bytes(*key) + 2 + kKeyIdBytes;
    const unsigned char *fileSignature = bytes(*signature) + 2 + kKeyIdBytes;
    bool fileOk;
    // "ED" signs a 64-byte BLAKE2b digest of the file, "Ed" the file itself. The digest length is
    // part of the hash, so another size would not verify.
    if (mark == "ED") {
        unsigned char digest[crypto_generichash_BYTES_MAX];
        crypto_generichash(digest, sizeof digest, bytes(file), file.size(), nullptr, 0);
        fileOk = crypto_sign_verify_detached(fileSignature, digest, sizeof digest, publicKey) == 0;
    } else {
        fileOk = crypto_sign_verify_detached(fileSignature, bytes(file), file.size(), publicKey) == 0;
    }
    std::string_view comment = std::string_view(trustedLine).substr(kTrusted.size());
    // The global signature covers the 64 raw signature bytes followed by the comment without its
    // "trusted comment: " prefix; the mark and key id are left out.
    std::string signedText = signature->substr(2 + kKeyIdBytes) + std::string(comment);
    bool globalOk = crypto_sign_verify_detached(bytes(*global), bytes(signedText), signedText.size(), publicKey) == 0;
    if (!fileOk || !globalOk) return "The signature verification failed";

    // Ties the file to the announcement: one signed as 1.2.0 but announced as 2.0.0 is refused.
    // The comparison applies when the comment has a version field.
    if (auto version = signedVersion(comment); version && !sameVersion(*version, announcedVersion))
        return "The update was signed for version " + *version + " but the update endpoint announced version " +
               std::string(announcedVersion) +
               ". The endpoint response may have been tampered with to force installing a different release.";
    return {};
}

} // namespace glintara::update
