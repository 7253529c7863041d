/*
 * Moves a parked reply text into a C++ string and deletes the script's copy, so a second take of
 * the same id yields no text.
 */
#include "web/adapters/reply_text.h"

#include <emscripten/emscripten.h>

// clang-format off
EM_JS(void, glintara_reply_take, (int id, char *out, int size), {
    var texts = Module.replyText || {};
    stringToUTF8(texts[id] || "", out, size);
    delete texts[id];
});
// clang-format on

namespace glintara::web {

std::string takeReplyText(int id, int length) {
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    glintara_reply_take(id, text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    return text;
}

} // namespace glintara::web
