// minisign verification against keys and signatures Debian's minisign makes
// at test time, in its legacy and its prehashed form.
#include <gtest/gtest.h>

#include "src/update/minisign.h"
#include "tests/host/update/update_fixture.h"

namespace glintara::update {
namespace {

// The key pair is made on the first call, by running minisign, and then shared by the tests. Its
// folder lasts until the program ends.
const SigningKey &makerKey() {
    static SigningKey key;
    return key;
}

// The explicit length keeps the bytes after the NUL, where a plain C string would stop. The
// literal is split so that E is not taken as a hex digit of \x7f.
const std::string kFile = std::string("\x7f"
                                      "ELF the new program\0with a NUL",
                                      30);

// An empty result means accepted. The version in the trusted comment may carry a leading v, and a
// comment without a version field passes as well: the version is compared only when the signer
// stated one.
TEST(UpdateSignature, AcceptsTheMakersSignatureInBothForms) {
    for (bool legacy : {false, true})
        for (const char *comment : {"timestamp:1765790000\tfile:glintara\tversion:0.3.4", "version:v0.3.4",
                                    "timestamp:1765790000\tfile:glintara", ""})
            EXPECT_EQ(
                verifySignature(kFile, makerKey().sign(kFile, comment, legacy), makerKey().publicKeyText(), "0.3.4"),
                "")
                << comment << (legacy ? " (legacy)" : "");
}

TEST(UpdateSignature, RefusesWithTheReason) {
    const SigningKey &key = makerKey();
    SigningKey other;
    std::string good = key.sign(kFile, "version:0.3.4");
    std::string tampered = kFile;
    // Flips the lowest bit of one byte, turning the n of "new" into an o; the length stays the
    // same.
    tampered[9] ^= 1;
    TempDir work;
    writeFile(work.path() / "program", kFile);
    // Kept as plain text, not base64, so that single lines can be exchanged below.
    std::string sig = key.signFile(work.path() / "program", "version:0.3.4"); // the .sig file's text
    // Offsets where the second line (the signature) and the third (the trusted comment) begin.
    size_t second = sig.find('\n') + 1, third = sig.find('\n', second) + 1;
    // The trusted comment changed after signing: the global signature no longer matches.
    std::string forgedComment = sig;
    // The row using this text also passes 0.3.9 as the announced version, so the version check
    // would agree and only the global signature is left to refuse it.
    forgedComment.replace(forgedComment.find("version:0.3.4"), 13, "version:0.3.9");
    // Swaps the signature line and keeps the other three. That line holds 74 bytes: 2 for the
    // algorithm, 8 for the key id, 64 for the signature. "Ex" with 72 more has the right length
    // and fails on the algorithm, while "ED" with 70 more is too short.
    auto withSecondLine = [&](const std::string &bytes) {
        return toBase64(sig.substr(0, second) + toBase64(bytes) + "\n" + sig.substr(third));
    };
    // A public key line holds 42 bytes, so "Xy" with 40 more passes the length check and fails on
    // its algorithm.
    auto keyWithLine = [&](const std::string &bytes) {
        return toBase64("untrusted comment: minisign public key\n" + toBase64(bytes) + "\n");
    };

    // Expected by two rows. In the second the comment names 0.3.5 and then 0.3.4: the first
    // version field counts, and a later matching one does not rescue it.
    const char *kVersionText = "The update was signed for version 0.3.5 but the update endpoint announced version "
                               "0.3.4. The endpoint response may have been tampered with to force installing a "
                               "different release.";
    struct Case {
        const char *name;
        std::string file, signature, key, version;
        std::string error;
    } cases[] = {
        {"tampered byte", tampered, good, key.publicKeyText(), "0.3.4", "The signature verification failed"},
        {"tampered byte, legacy", tampered, key.sign(kFile, "version:0.3.4", true), key.publicKeyText(), "0.3.4",
         "The signature verification failed"},
        {"trusted comment changed", kFile, toBase64(forgedComment), key.publicKeyText(), "0.3.9",
         "The signature verification failed"},
        {"another key", kFile, other.sign(kFile, "version:0.3.4"), key.publicKeyText(), "0.3.4",
         "The signature was created with a different key than the one provided"},
        {"signed for another version", kFile, key.sign(kFile, "version:0.3.5"), key.publicKeyText(), "0.3.4",
         kVersionText},
        {"signed version field not first", kFile, key.sign(kFile, "file:glintara\tversion:0.3.5\tversion:0.3.4"),
         key.publicKeyText(), "0.3.4", kVersionText},
        {"a path instead of the signature", kFile, "/tmp/glintara.minisig", key.publicKeyText(), "0.3.4",
         "The signature could not be decoded; it must be the content of the signature file as text"},
        {"the signature without base64", kFile, sig, key.publicKeyText(), "0.3.4",
         "The signature could not be decoded; it must be the content of the signature file as text"},
        {"an unknown signature algorithm", kFile, withSecondLine("Ex" + std::string(72, 'k')), key.publicKeyText(),
         "0.3.4", "Unexpected signature algorithm"},
        {"a signature line of the wrong length", kFile, withSecondLine("ED" + std::string(70, 'k')),
         key.publicKeyText(), "0.3.4", "Invalid encoding in minisign data"},
        {"two lines only", kFile, toBase64(sig.substr(0, third)), key.publicKeyText(), "0.3.4",
         "Invalid encoding in minisign data"},
        {"a key line that is not base64", kFile, good, toBase64("untrusted comment: x\nnot base64!\n"), "0.3.4",
         "Invalid encoding in minisign data"},
        {"a key of another algorithm", kFile, good, keyWithLine("Xy" + std::string(40, 'k')), "0.3.4",
         "This signature algorithm is not supported by this implementation"},
    };
    for (const Case &c : cases) EXPECT_EQ(verifySignature(c.file, c.signature, c.key, c.version), c.error) << c.name;
}

} // namespace
} // namespace glintara::update
