#include "web/adapters/clipboard.h"

#include <emscripten.h>

#include <unordered_map>
#include <utility>

namespace glintara::web {
namespace {

std::unordered_map<int, std::function<void(bool)>> pending;
int nextId = 1;

// clang-format off
EM_JS(int, glintara_clip_available, (), {
    return navigator.clipboard && navigator.clipboard.writeText ? 1 : 0;
});

EM_JS(void, glintara_clip_write, (int id, const char *text, int length), {
    var done = function(ok) { _glintara_clip_done(id, ok); };
    try {
        navigator.clipboard.writeText(UTF8ToString(text, length)).then(function() { done(1); }, function() { done(0); });
    } catch (e) {
        setTimeout(function() { done(0); }, 0);
    }
});
// clang-format on

} // namespace

bool WebClipboard::available() { return glintara_clip_available() != 0; }

void WebClipboard::writeText(std::string_view text, std::function<void(bool)> done) {
    int id = nextId++;
    pending.emplace(id, std::move(done));
    glintara_clip_write(id, text.data(), static_cast<int>(text.size()));
}

} // namespace glintara::web

extern "C" EMSCRIPTEN_KEEPALIVE void glintara_clip_done(int id, int ok) {
    auto it = glintara::web::pending.find(id);
    if (it == glintara::web::pending.end()) return;
    auto done = std::move(it->second);
    glintara::web::pending.erase(it);
    if (done) done(ok != 0);
}
