/*
 * Reads, writes and lists localStorage entries, turning script exceptions into failure values. A
 * fetch parks its text in Module.storageText and returns the length; take() must collect it before
 * the next fetch overwrites that single slot.
 */
#include "web/adapters/storage.h"

#include <emscripten/emscripten.h>

// Text crosses from JS in two steps: its UTF-8 length first, so the C++ side
// owns the buffer, then the bytes.
// clang-format off
EM_JS(int, glintara_storage_fetch, (const char *key, int keyLength), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key, keyLength));
        // -1 means no value, while an empty stored string gives length 0 and still reads as
        // present.
        if (value === null) return -1;
        Module.storageText = value;
        return lengthBytesUTF8(value);
    } catch (e) {
        return -1;
    }
});

EM_JS(int, glintara_storage_fetch_key, (int index), {
    try {
        var key = window.localStorage.key(index);
        if (key === null) return -1;
        Module.storageText = key;
        return lengthBytesUTF8(key);
    } catch (e) {
        return -1;
    }
});

EM_JS(void, glintara_storage_take, (char *out, int size), {
    stringToUTF8(Module.storageText, out, size);
    Module.storageText = null;
});

EM_JS(int, glintara_storage_count, (), {
    try {
        return window.localStorage.length;
    } catch (e) {
        return -1;
    }
});

EM_JS(int, glintara_storage_put, (const char *key, int keyLength, const char *value, int valueLength), {
    try {
        // setItem throws when the browser refuses the write, and the catch turns that into 0.
        window.localStorage.setItem(UTF8ToString(key, keyLength), UTF8ToString(value, valueLength));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace glintara::web {
namespace {

// Turns a fetch's length into the text itself. A negative length returns before the slot is
// touched. The length counts UTF-8 bytes, so "é" gives 2 and needs a buffer of 3 with the
// terminator, which resize then cuts off.
std::optional<std::string> take(int length) {
    if (length < 0) return std::nullopt;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    glintara_storage_take(text.data(), length + 1);
    text.resize(length);
    return text;
}

} // namespace

std::optional<std::string> WebStorage::read(std::string_view key) {
    return take(glintara_storage_fetch(key.data(), static_cast<int>(key.size())));
}

bool WebStorage::write(std::string_view key, std::string_view value) {
    return glintara_storage_put(key.data(), static_cast<int>(key.size()), value.data(),
                                static_cast<int>(value.size())) == 1;
}

// Empty storage gives an empty list, while nullopt means the listing failed.
std::optional<std::vector<std::string>> WebStorage::keys() {
    int count = glintara_storage_count();
    if (count < 0) return std::nullopt;
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> key = take(glintara_storage_fetch_key(i));
        // A key can vanish between the count and this fetch, for example when another tab removes
        // it; the whole listing then fails instead of returning a partial list.
        if (!key) return std::nullopt;
        list.push_back(std::move(*key));
    }
    return list;
}

} // namespace glintara::web
