/*
 * Checks how player keys and device ids are made, kept, shown and read back from typing. Both come
 * from storage when a valid one is there; otherwise they are drawn from a random source and stored
 * before they are returned. A counting source makes the drawn characters predictable. Two key
 * forms run through the cases: nk_ with 20 characters from a 32-character alphabet, and the legacy
 * np_ with 24 lowercase letters.
 */
#include "meta/player_key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meta/device_id.h"
#include "meta/key_alphabet.h"
#include "tests/support/storage_fake.h"

namespace nimbra {
namespace {

// Hands out the bytes n, n+1, ... so each drawn character is known.
class CountingRandom : public glintara::SecureRandom {
public:
    // Wraps from 255 to 0, so a long draw simply starts the byte values again.
    std::uint8_t next = 0;
    int calls = 0;
    void fill(std::span<std::uint8_t> bytes) override {
        ++calls;
        for (std::uint8_t &b : bytes) b = next++;
    }
};

TEST(PlayerKey, MadeOnceFromTheRandomSourceAndKept) {
    glintara::FakeStorage storage;
    CountingRandom random;
    random.next = 30; // 30, 31, 32 -> y, z, 0: each byte is taken modulo 32
    const std::string key = getPlayerKey(storage, random);
    EXPECT_EQ(key, "nk_yz0123456789abcdefgh");
    EXPECT_EQ(storage.values["nimbra.player"], key);
    EXPECT_EQ(getPlayerKey(storage, random), key);
    // One fill supplies all twenty characters, and the second lookup finds the stored key without
    // drawing again.
    EXPECT_EQ(random.calls, 1);
}

TEST(PlayerKey, StoredTextsThatAreNotKeysAreReplaced) {
    struct Case {
        const char *stored;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"nk_abcdefghjkmnpqrstvwx", true},
        {"np_abcdefghijklmnopqrstuvwx", true}, // legacy keys may hold any
                                               // letter
        {"nk_abcdefghjkmnpqrstvw", false},     // 19
        {"nk_abcdefghjkmnpqrstvwxy", false},   // 21
        {"nk_abcdefghjkmnpqrstvwo", false},    // o is not in the alphabet
        {"np_ABCDEFGHIJKLMNOPQRSTUVWX", false},
        {"NK_abcdefghjkmnpqrstvwx", false},
        {"", false},
    };
    for (const Case &c : cases) {
        glintara::FakeStorage storage;
        CountingRandom random;
        storage.values["nimbra.player"] = c.stored;
        std::string key = getPlayerKey(storage, random);
        // A replacement is drawn from byte 0 and so reads nk_0123456789abcdefghjk, which matches
        // none of the stored texts.
        EXPECT_EQ(key == c.stored, c.kept) << c.stored;
        EXPECT_TRUE(isPlayerKey(key)) << c.stored;
        EXPECT_EQ(storage.values["nimbra.player"], key) << c.stored;
        // A key that no longer reads as one may still be the player's: it is kept before the new one replaces it.
        bool copied = !c.kept && *c.stored;
        // An empty text holds nothing worth keeping, so it is replaced without a copy.
        EXPECT_EQ(storage.values.contains("nimbra.player.bad"), copied) << c.stored;
        if (copied) EXPECT_EQ(storage.values["nimbra.player.bad"], c.stored);
    }
}

// A key that could not be stored would differ on the next call, so the caller gets an empty string
// instead.
TEST(PlayerKey, NoKeyWithoutStorage) {
    glintara::FakeStorage storage;
    CountingRandom random;
    storage.failWrite = true;
    EXPECT_EQ(getPlayerKey(storage, random), "");
    EXPECT_EQ(getDeviceId(storage, random), "");
}

TEST(DeviceId, TwelveCharactersMadeOnce) {
    glintara::FakeStorage storage;
    CountingRandom random;
    random.next = 26;
    EXPECT_EQ(getDeviceId(storage, random), "tvwxyz012345");
    EXPECT_EQ(getDeviceId(storage, random), "tvwxyz012345");
    EXPECT_EQ(random.calls, 1);

    // A stored id may hold i, l, o and u, although new ids are drawn without them. Capitals, a
    // wrong length and a hyphen are refused. The storage is shared across the loop, so each
    // refused text replaces the previous .bad copy.
    for (const char *stored : {"abcdefghilou", "ABCDEFGHJKMN", "abc", "abcdefghjkmn-"}) {
        storage.values["nimbra.device"] = stored;
        bool valid = std::string(stored) == "abcdefghilou";
        EXPECT_EQ(getDeviceId(storage, random) == stored, valid) << stored;
        if (!valid) EXPECT_EQ(storage.values["nimbra.device.bad"], stored);
    }
}

// The prefix is swapped for NIM and the rest is cut into fives for nk_ or sixes for np_, with a
// short last group allowed. Texts shorter than the prefix must not be read past their end.
TEST(PlayerKey, Display) {
    EXPECT_EQ(displayKey("nk_abcdefghjkmnpqrstvwx"), "NIM-ABCDE-FGHJK-MNPQR-STVWX");
    EXPECT_EQ(displayKey("np_abcdefghijklmnopqrstuvwx"), "NIM-ABCDEF-GHIJKL-MNOPQR-STUVWX");
    EXPECT_EQ(displayKey("np_abcdefghijklmnopqrstu"), "NIM-ABCDEF-GHIJKL-MNOPQR-STU");
    EXPECT_EQ(displayKey(""), "NIM-");
    EXPECT_EQ(displayKey("nk"), "NIM-");
}

TEST(PlayerKey, NormaliseTypedKeys) {
    struct Case {
        const char *typed;
        std::optional<std::string> key;
    };
    const std::vector<Case> cases = {
        {"NIM-ABCDE-FGHJK-MNPQR-STVWX", "nk_abcdefghjkmnpqrstvwx"},
        {"nim abcde fghjk mnpqr stvwx", "nk_abcdefghjkmnpqrstvwx"},
        {"  \tNim.ABCDE_FGHJK MNPQR-STVWX\n", "nk_abcdefghjkmnpqrstvwx"},
        {"ABCDEFGHJKMNPQRSTVWX", "nk_abcdefghjkmnpqrstvwx"},
        // Look-alikes: O for zero, I and L for one, U for V.
        {"NIM-OBCDE-FGHJK-MNPQR-STUIL", "nk_0bcdefghjkmnpqrstv11"},
        {"NIM-ABCDEF-GHIJKL-MNOPQR-STUVWX", "np_abcdefgh1jk1mn0pqrstvvwx"},
        {"abcdefghjklmnopqrstuvwxyz0", std::nullopt}, // 26: neither form
        // Only one leading "nim", and only at the start.
        {"NIM-NIMABC-DEFGHJ-KMNPQR-STVWXY", "np_n1mabcdefghjkmnpqrstvwxy"},
        {"ABCDE-NIM-FGHJK-MNPQR-ST", "nk_abcden1mfghjkmnpqrst"},
        {"x NIM-ABCDE-FGHJK-MNPQR-STVWX", "np_xn1mabcdefghjkmnpqrstvwx"},
        {"NIM-ABCDE-FGHJK-MNPQR-STVW", std::nullopt},   // 19
        {"NIM-ABCDE-FGHJK-MNPQR-STVWXY", std::nullopt}, // 21
        {"nk_abcdefghjkmnpqrstvwx", std::nullopt},      // the stored form itself
        {"NIM-ABCDE-FGHJK-MNPQR-STVW\xc3\xa9", std::nullopt},
        {"", std::nullopt},
        {"NIM", std::nullopt},
    };
    for (const Case &c : cases) EXPECT_EQ(normaliseKey(c.typed), c.key) << c.typed;
}

TEST(PlayerKey, EveryShownKeyReadsBack) {
    glintara::FakeStorage storage;
    CountingRandom random;
    // Each key uses 20 bytes, so steps of 20 from 0 to 240 draw every byte value at least once.
    // Without the clear, the first key would be returned each time.
    for (int n = 0; n < 256; n += 20) {
        storage.values.clear();
        random.next = static_cast<std::uint8_t>(n);
        const std::string key = getPlayerKey(storage, random);
        EXPECT_EQ(normaliseKey(displayKey(key)), key);
    }
}

TEST(PlayerKey, KeySwitch) {
    glintara::FakeStorage storage;
    EXPECT_FALSE(isKeyOn(storage));
    for (const char *value : {"true", "0", " 1", ""}) {
        storage.values["nimbra.keyon"] = value;
        EXPECT_FALSE(isKeyOn(storage)) << value;
    }
    setKeyOn(storage);
    EXPECT_TRUE(isKeyOn(storage));

    // A second storage, where the switch was never set, shows that adoptKey itself turns it on.
    glintara::FakeStorage joined;
    joined.values["nimbra.player"] = "nk_abcdefghjkmnpqrstvwx";
    adoptKey(joined, "np_abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(joined.values["nimbra.player"], "np_abcdefghijklmnopqrstuvwx");
    EXPECT_TRUE(isKeyOn(joined));
}

} // namespace
} // namespace nimbra
