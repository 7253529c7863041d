// When a store takes the secret a start brings.
#include "service/secret_print.h"

#include <gtest/gtest.h>

namespace glintara::service {
namespace {

TEST(SecretPrint, TellsSecretsApartByLengthAndByEveryByte) {
    const std::string secret(32, 'a');
    std::string flipped = secret;
    // Only the last of the 32 bytes differs, so a digest that left out the end of the secret would
    // be caught.
    flipped[31] = 'b';
    EXPECT_EQ(secretPrint(secret), secretPrint(std::string(32, 'a')));
    EXPECT_EQ(secretPrint(secret).bytes, 32);
    EXPECT_NE(secretPrint(secret).digest, secretPrint(flipped).digest);
    // The newline an editor may add makes 33 bytes and thereby another secret.
    EXPECT_NE(secretPrint(secret), secretPrint(secret + "\n"));
}

TEST(SecretPrint, OnlyAStoreWithoutAccountsTakesAnotherOrANewSecret) {
    const SecretPrint mine = secretPrint("mine"), other = secretPrint("other");
    // A held print of nullopt is a store that has none yet; the flag in the offer tells a secret
    // just made (true) from one read from a file (false). For a store with accounts the flag
    // matters even without a print: the file's secret is taken, a new one is refused.
    struct Case {
        const char *name;
        bool holdsAccounts;
        std::optional<SecretPrint> held;
        SecretOffer offer;
        bool taken;
    } cases[] = {
        {"empty store, new secret", false, std::nullopt, {mine, true}, true},
        {"empty store, its file lost", false, other, {mine, true}, true},
        {"empty store, another file", false, other, {mine, false}, true},
        {"accounts, their secret", true, mine, {mine, false}, true},
        {"accounts, another secret", true, other, {mine, false}, false},
        {"accounts, the file lost", true, mine, {other, true}, false},
        {"accounts kept before prints, a file", true, std::nullopt, {mine, false}, true},
        {"accounts kept before prints, the file lost", true, std::nullopt, {mine, true}, false},
    };
    for (const Case &c : cases) EXPECT_EQ(takesSecret(c.holdsAccounts, c.held, c.offer), c.taken) << c.name;
}

} // namespace
} // namespace glintara::service
