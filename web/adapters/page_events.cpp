/*
 * Wires page-wide listeners and passes their events to handlers held in file-level variables,
 * because the exported functions have no object to call. Strings travel on the WebAssembly stack
 * and last only for that call. After a click or a body change the recorder is flushed, so that
 * what the handler painted shows at once. The key handler's answer decides whether the page's
 * other listeners hear the key.
 */
#include "web/adapters/page_events.h"

#include <emscripten.h>

#include <utility>

#include "web/adapters/canvas.h"

namespace glintara::web {
namespace {

// Empty until registered, and events arriving before that are dropped. Registering again replaces
// the earlier handler.
std::function<void(const PageClick &)> clicked;
std::function<void()> changed, hidden;
std::function<bool(const KeyPress &)> pressed;

// clang-format off
EM_JS(void, glintara_events_wire, (), {
    function call(fn, texts, numbers) {
        var top = stackSave(), args = texts.map(function(v) {
            // A missing attribute becomes "", so C++ gets a valid pointer for each text.
            v = v || "";
            var n = lengthBytesUTF8(v) + 1, p = stackAlloc(n);
            stringToUTF8(v, p, n);
            return p;
        });
        // The stack is restored even if the handler throws. The pointers are dead after this, so
        // C++ must copy whatever it keeps.
        try { return fn.apply(null, args.concat(numbers)); } finally { stackRestore(top); }
    }
    document.addEventListener('click', function(e) {
        var target = e.target instanceof Element ? e.target : null;
        if (!target) return;
        // closest also finds the button when the click lands on something inside it; onLayer is
        // true only for a click on the layer element itself.
        var onLayer = target.id === 'nm', el = target.closest('[data-nm]');
        // A disabled button counts as none, so its click is dropped unless it hit the layer
        // itself.
        if (el && (el.disabled || el.getAttribute('aria-disabled') === 'true')) el = null;
        if (!el && !onLayer) return;
        call(_glintara_events_click, [el && el.getAttribute('data-nm'), el && el.getAttribute('data-arg')],
             [onLayer ? 1 : 0]);
    });
    // Capturing on the window: the meta layer hears a key before the game's own listener.
    addEventListener('keydown', function(e) {
        var target = e.target instanceof Element ? e.target : null;
        var layer = document.getElementById('nm');
        var inLayer = !!(target && layer && layer.contains(target));
        var textInput = !!(target && target.tagName === 'INPUT' && (target.type || 'text') === 'text');
        // While a panel traps Tab, the key handler is not told of it.
        if (e.key === 'Tab' && trap(e)) return;
        if (call(_glintara_events_key, [e.key], [inLayer ? 1 : 0, textInput ? 1 : 0])) {
            e.stopImmediatePropagation();
            // A handled key in a text field keeps its default action, so typing still works there.
            if (!textInput) e.preventDefault();
        }
    }, true);
    // Tab and Shift+Tab go round the open panel layer's controls and never leave it.
    function trap(e) {
        var layer = document.querySelector('[data-nm-trap].nm-open');
        if (!layer) return false;
        var all = layer.querySelectorAll('button:not([disabled]), input:not([disabled]), [href], [tabindex]:not([tabindex="-1"])');
        // Controls that are not rendered cannot take focus and would break the ring.
        var list = Array.prototype.filter.call(all, function(el) { return el.getClientRects().length > 0; });
        var at = list.indexOf(document.activeElement), end = list.length - 1;
        // With three controls, Tab on index 2 goes to 0 and Shift+Tab on 0 goes to 2; in between
        // the browser moves the focus itself. Focus outside the list gives -1 and enters at one
        // end. An empty list just swallows the key.
        if (at < 0 || (e.shiftKey && at === 0) || (!e.shiftKey && at === end)) {
            e.preventDefault();
            if (list.length) list[e.shiftKey ? end : 0].focus();
        }
        return true;
    }
    new MutationObserver(function() { _glintara_events_changed(); })
        .observe(document.body, { childList: true, subtree: true });
    document.addEventListener('visibilitychange', function() {
        if (document.hidden) _glintara_events_hidden();
    });
});
// clang-format on

} // namespace

// Each construction adds another full set of listeners, so a second instance would report every
// event twice.
WebPageEvents::WebPageEvents() { glintara_events_wire(); }

void WebPageEvents::onClick(std::function<void(const PageClick &)> handler) { clicked = std::move(handler); }
void WebPageEvents::onBodyChange(std::function<void()> handler) { changed = std::move(handler); }
void WebPageEvents::onKey(std::function<bool(const KeyPress &)> handler) { pressed = std::move(handler); }
void WebPageEvents::onHidden(std::function<void()> handler) { hidden = std::move(handler); }

} // namespace glintara::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void glintara_events_click(const char *action, const char *arg, int onLayer) {
    if (!glintara::web::clicked) return;
    glintara::web::clicked({action, arg, onLayer != 0});
    glintara::web::Recorder::get().flush(); // a panel's canvases may be painted at once
}

// Returns 1 when the handler used the key; with no handler the key goes on to the page.
EMSCRIPTEN_KEEPALIVE int glintara_events_key(const char *key, int inLayer, int textInput) {
    if (!glintara::web::pressed) return 0;
    return glintara::web::pressed({key, inLayer != 0, textInput != 0}) ? 1 : 0;
}

// Painting records into the frame's drawing commands: replay them now, not at the next frame.
EMSCRIPTEN_KEEPALIVE void glintara_events_changed() {
    // A handler that adds or removes nodes below the body causes another call, so it must reach a
    // state where it changes nothing.
    if (!glintara::web::changed) return;
    glintara::web::changed();
    glintara::web::Recorder::get().flush();
}

EMSCRIPTEN_KEEPALIVE void glintara_events_hidden() {
    if (glintara::web::hidden) glintara::web::hidden();
}

} // extern "C"
