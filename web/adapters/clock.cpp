#include "web/adapters/clock.h"

#include <emscripten.h>

#include <unordered_map>
#include <utility>

namespace glintara::web {

namespace {

std::function<void(double)> pendingFrame;
std::unordered_map<int, std::function<void()>> timers;
int nextTimer = 1;

} // namespace

// clang-format off
EM_JS(void, glintara_request_frame, (), {
    requestAnimationFrame(function(now) { _glintara_on_frame(now); });
});

EM_JS(void, glintara_set_timeout, (int id, double ms), {
    setTimeout(function() { _glintara_on_timer(id); }, ms);
});
// clang-format on

void WebClock::frame(std::function<void(double)> callback) {
    bool requested = static_cast<bool>(pendingFrame);
    pendingFrame = std::move(callback);
    if (!requested) glintara_request_frame();
}

void WebClock::after(double ms, std::function<void()> callback) {
    int id = nextTimer++;
    timers.emplace(id, std::move(callback));
    glintara_set_timeout(id, ms);
}

} // namespace glintara::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void glintara_on_frame(double now) {
    auto callback = std::exchange(glintara::web::pendingFrame, nullptr);
    if (callback) callback(now);
}

EMSCRIPTEN_KEEPALIVE void glintara_on_timer(int id) {
    auto it = glintara::web::timers.find(id);
    if (it == glintara::web::timers.end()) return;
    auto callback = std::move(it->second);
    glintara::web::timers.erase(it);
    callback();
}

} // extern "C"
