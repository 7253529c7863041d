// The player key: a stored text is used only when it is a key and is otherwise kept under
// "nimbra.player.bad" before a new key replaces it; a typed key that is accepted is a key whose
// display form reads back as itself.
#include <cstdlib>

#include "meta/player_key.h"
#include "tests/support/storage_fake.h"

namespace {

struct CountingRandom : glintara::SecureRandom {
    std::uint8_t next = 0;
    void fill(std::span<std::uint8_t> bytes) override {
        for (std::uint8_t &b : bytes) b = next++;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);

    glintara::FakeStorage storage;
    storage.values[std::string(nimbra::kPlayerKeyName)] = text;
    CountingRandom random;
    const std::string key = nimbra::getPlayerKey(storage, random);
    if (!nimbra::isPlayerKey(key)) std::abort();
    if (key != text && !text.empty() && storage.values["nimbra.player.bad"] != text) std::abort();

    if (std::optional<std::string> typed = nimbra::normaliseKey(text)) {
        if (!nimbra::isPlayerKey(*typed) || nimbra::normaliseKey(nimbra::displayKey(*typed)) != typed) std::abort();
    }
    return 0;
}
