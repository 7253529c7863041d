/*
 * Passes element changes from C++ to the page and reads text back, with strings crossing as a
 * pointer and a byte length. append and attribute fall back to the body on an empty id, while
 * value and selectText need a real one. An id that matches nothing is ignored or reported as a
 * failure. Reading a value takes two calls that share Module.elementText, so they must run in
 * order, measuring first and copying second.
 */
#include "web/adapters/elements.h"

#include <emscripten.h>

namespace glintara::web {
namespace {

// clang-format off
EM_JS(void, glintara_el_append, (const char *id, int idLength, const char *markup, int length), {
    var key = UTF8ToString(id, idLength), el = key ? document.getElementById(key) : document.body;
    if (el) el.insertAdjacentHTML('beforeend', UTF8ToString(markup, length));
});

EM_JS(void, glintara_el_attribute, (const char *id, int idLength, const char *name, int nameLength,
                                    const char *value, int valueLength), {
    var key = UTF8ToString(id, idLength), el = key ? document.getElementById(key) : document.body;
    if (el) el.setAttribute(UTF8ToString(name, nameLength), UTF8ToString(value, valueLength));
});

// Text crosses in two steps: its UTF-8 length first (-1: no such input), so C++ owns the buffer.
EM_JS(int, glintara_el_value, (const char *id, int idLength), {
    var el = document.getElementById(UTF8ToString(id, idLength));
    if (!el || typeof el.value !== 'string') return -1;
    Module.elementText = el.value;
    return lengthBytesUTF8(el.value);
});

// Clears the shared text after copying, so each take needs its own successful glintara_el_value
// before it.
EM_JS(void, glintara_el_take, (char *out, int size), {
    stringToUTF8(Module.elementText, out, size);
    Module.elementText = null;
});

// An element without client rects is not rendered, so the user's present selection is left alone
// and 0 is returned.
EM_JS(int, glintara_el_select, (const char *id, int idLength), {
    var el = document.getElementById(UTF8ToString(id, idLength));
    if (!el || !el.getClientRects().length) return 0;
    var range = document.createRange(), selection = getSelection();
    range.selectNodeContents(el);
    selection.removeAllRanges();
    selection.addRange(range);
    return 1;
});
// clang-format on

int size(std::string_view text) { return static_cast<int>(text.size()); }

} // namespace

void WebElements::append(std::string_view id, std::string_view markup) {
    glintara_el_append(id.data(), size(id), markup.data(), size(markup));
}

void WebElements::attribute(std::string_view id, std::string_view name, std::string_view value) {
    glintara_el_attribute(id.data(), size(id), name.data(), size(name), value.data(), size(value));
}

std::optional<std::string> WebElements::value(std::string_view id) {
    int length = glintara_el_value(id.data(), size(id));
    if (length < 0) return std::nullopt;
    // One extra byte holds the terminator stringToUTF8 writes: "é" is 2 bytes, so the buffer is 3
    // and pop_back leaves 2.
    std::string text(length + 1, '\0');
    glintara_el_take(text.data(), length + 1);
    text.pop_back();
    return text;
}

bool WebElements::selectText(std::string_view id) { return glintara_el_select(id.data(), size(id)) != 0; }

} // namespace glintara::web
