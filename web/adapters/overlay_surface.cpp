#include "web/adapters/overlay_surface.h"

#include <emscripten.h>

#include <utility>

namespace glintara::web {

namespace {

std::function<void()> resized, visible;

// clang-format off
EM_JS(void, glintara_fx_make, (int handle), {
    var c = document.createElement('canvas');
    c.id = 'nm-fx';
    c.setAttribute('aria-hidden', 'true');
    document.body.appendChild(c);
    var R = Module.glintaraCanvas || (Module.glintaraCanvas = { H: [], C: [], S: [], G: [] });
    R.H[handle] = c; // drawn by the replay under this handle
    R.C[handle] = null;
    addEventListener('resize', function() { _glintara_fx_resized(); });
    document.addEventListener('visibilitychange', function() {
        if (!document.hidden) _glintara_fx_visible();
    });
});

// Setting the size clears the canvas even when it does not change.
EM_JS(void, glintara_fx_size, (int handle, int w, int h), {
    var c = Module.glintaraCanvas.H[handle];
    c.width = w;
    c.height = h;
});

EM_JS(void, glintara_fx_off, (int handle, int off), {
    Module.glintaraCanvas.H[handle].classList.toggle('off', off != 0);
});

EM_JS(double, glintara_fx_window, (int vertical), {
    return vertical ? innerHeight : innerWidth;
});

EM_JS(int, glintara_fx_reduced, (), {
    try { return matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0; } catch (e) { return 0; }
});

// Nothing of the overlay shows while the page is hidden or the splash still covers it; a frame
// drawn meanwhile would only cost a phone the canvas's hand-over at start.
EM_JS(int, glintara_fx_hidden, (), {
    var splash = document.getElementById('splash');
    return document.hidden || (splash && !splash.classList.contains('out')) ? 1 : 0;
});
// clang-format on

} // namespace

WebOverlaySurface::WebOverlaySurface() : handle_(Recorder::get().newHandle()), canvas_(handle_) {
    glintara_fx_make(handle_);
}

void WebOverlaySurface::size(int w, int h) { glintara_fx_size(handle_, w, h); }
void WebOverlaySurface::setOff(bool off) { glintara_fx_off(handle_, off ? 1 : 0); }
double WebOverlaySurface::innerWidth() { return glintara_fx_window(0); }
double WebOverlaySurface::innerHeight() { return glintara_fx_window(1); }
bool WebOverlaySurface::reducedMotion() { return glintara_fx_reduced() != 0; }
bool WebOverlaySurface::hidden() { return glintara_fx_hidden() != 0; }
// The animation frames' time stamps are on this clock too.
double WebOverlaySurface::now() { return emscripten_get_now(); }
void WebOverlaySurface::onResize(std::function<void()> callback) { resized = std::move(callback); }
void WebOverlaySurface::onVisible(std::function<void()> callback) { visible = std::move(callback); }

} // namespace glintara::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void glintara_fx_resized() {
    if (glintara::web::resized) glintara::web::resized();
}

EMSCRIPTEN_KEEPALIVE void glintara_fx_visible() {
    if (glintara::web::visible) glintara::web::visible();
}

} // extern "C"
