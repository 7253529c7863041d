#include "web/adapters/clock.h"

#include <emscripten.h>

#include <unordered_map>
#include <vector>
#include <utility>

namespace glintara::web {

namespace {

// Every callback asked for before the next frame runs on it, as requestAnimationFrame does:
// the shell's loop and the overlay's share the frames.
std::vector<std::function<void(double)>> pendingFrames;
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
    bool requested = !pendingFrames.empty();
    pendingFrames.push_back(std::move(callback));
    if (!requested) glintara_request_frame();
}

void WebClock::after(double ms, std::function<void()> callback) {
    int id = nextTimer++;
    timers.emplace(id, std::move(callback));
    glintara_set_timeout(id, ms);
}

double WebClock::now() { return emscripten_get_now(); }

} // namespace glintara::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void glintara_on_frame(double now) {
    // Callbacks asked for while these run wait for the next frame.
    auto callbacks = std::exchange(glintara::web::pendingFrames, {});
    for (auto &callback : callbacks)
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
