/*
 * Writes text to the browser's clipboard and reports success or failure later, by parking the
 * callback under an id that the page hands back.
 */
#include "web/adapters/clipboard.h"

#include <emscripten.h>

#include <utility>

#include "web/adapters/pending_calls.h"

namespace glintara::web {
namespace {

PendingCalls<std::function<void(bool)>> pending;

// clang-format off
EM_JS(int, glintara_clip_available, (), {
    return navigator.clipboard && navigator.clipboard.writeText ? 1 : 0;
});

EM_JS(void, glintara_clip_write, (int id, const char *text, int length), {
    var done = function(ok) { _glintara_clip_done(id, ok); };
    try {
        // The text is copied before this call returns, so the caller's buffer need not outlive it.
        navigator.clipboard.writeText(UTF8ToString(text, length)).then(function() { done(1); }, function() { done(0); });
    } catch (e) {
        // Deferred so that a synchronous throw, like a rejected promise, reports only after
        // writeText has returned.
        setTimeout(function() { done(0); }, 0);
    }
});
// clang-format on

} // namespace

bool WebClipboard::available() { return glintara_clip_available() != 0; }

void WebClipboard::writeText(std::string_view text, std::function<void(bool)> done) {
    int id = pending.add(std::move(done));
    glintara_clip_write(id, text.data(), static_cast<int>(text.size()));
}

} // namespace glintara::web

extern "C" EMSCRIPTEN_KEEPALIVE void glintara_clip_done(int id, int ok) {
    auto done = glintara::web::pending.take(id);
    if (done) done(ok != 0);
}
