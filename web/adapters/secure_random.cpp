#include "web/adapters/secure_random.h"

#include <emscripten.h>

// getRandomValues fills at most 65536 bytes a call. The heap view is taken afresh,
// since memory growth replaces the buffer.
// clang-format off
EM_JS(void, glintara_secure_fill, (std::uint8_t *out, int size), {
    for (var at = 0; at < size; at += 65536)
        crypto.getRandomValues(HEAPU8.subarray(out + at, out + Math.min(size, at + 65536)));
});
// clang-format on

namespace glintara::web {

void WebSecureRandom::fill(std::span<std::uint8_t> bytes) {
    if (!bytes.empty()) glintara_secure_fill(bytes.data(), static_cast<int>(bytes.size()));
}

} // namespace glintara::web
