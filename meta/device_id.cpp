/*
 * Returns this device's stored id, or makes and stores one when it is missing or malformed.
 */
#include "meta/device_id.h"

#include "base/stored_record.h"
#include "meta/key_alphabet.h"

namespace nimbra {

std::string getDeviceId(glintara::Storage &storage, glintara::SecureRandom &random) {
    constexpr std::size_t kLength = 12;
    std::optional<std::string> stored = storage.read(kDeviceIdName);
    if (stored && isLowerAlnum(*stored, kLength)) return *stored;
    // The malformed value goes to keepBadCopy first, because the write below replaces it.
    if (stored) glintara::keepBadCopy(storage, kDeviceIdName, *stored);
    std::string id = randomKeyText(random, kLength);
    return storage.write(kDeviceIdName, id) ? id : std::string();
}

} // namespace nimbra
