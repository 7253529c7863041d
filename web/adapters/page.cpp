/*
 * Does the page's DOM work for C++: methods pass text as pointer and length to small script
 * functions that decode it and act on the document. The constructor must run first, since it
 * installs the focus helpers that html and modal call. modal keeps the opener in Module.opener
 * from its opening call to its closing one. Address parts come back through Module.pageText,
 * measured in one call and copied in the next.
 */
#include "web/adapters/page.h"

#include <emscripten.h>

namespace glintara::web {
namespace {

// clang-format off
// The same control in new markup: its action attributes as a selector.
EM_JS(void, glintara_dom_keys, (), {
    Module.focusKey = function(el) {
        // A control with data-a="buy" and data-k="gem" gets the key [data-a="buy"][data-k="gem"],
        // which finds its twin after the markup is replaced.
        var names = ['data-a', 'data-b', 'data-k', 'data-v', 'data-n', 'data-nm', 'data-arg'], key = '';
        for (var i = 0; i < names.length; i++)
            if (el.hasAttribute(names[i])) key += '[' + names[i] + '="' + CSS.escape(el.getAttribute(names[i])) + '"]';
        // Empty when the control has none of these attributes. focusBack then fails and the caller
        // goes on to its next choice; in glintara_dom_html this differs from null, which means
        // that focus was not in the HUD.
        return key;
    };
    Module.focusBack = function(key, within) {
        var el = key && within.querySelector(key);
        // A disabled or inert control cannot take focus, so it counts as not found and the
        // caller's fallback runs.
        if (el && !el.disabled && !el.closest('[inert]')) { el.focus({ preventScroll: true }); return true; }
        return false;
    };
});

// A rebuilt HUD keeps the keyboard on the control it was on, or hands it to the board.
EM_JS(void, glintara_dom_html, (const char *id, int idLength, const char *markup, int length), {
    var el = document.getElementById(UTF8ToString(id, idLength));
    if (!el) return;
    var had = document.activeElement, key = null;
    if (el.id === 'hud' && had && had !== el && el.contains(had)) key = Module.focusKey(had);
    el.innerHTML = UTF8ToString(markup, length);
    if (key === null || Module.focusBack(key, el)) return;
    var board = document.getElementById('game');
    if (board && board.tabIndex >= 0) board.focus({ preventScroll: true });
});

EM_JS(void, glintara_dom_attribute, (const char *id, int idLength, const char *name, int nameLength,
                                     const char *value, int valueLength), {
    var el = document.getElementById(UTF8ToString(id, idLength));
    if (el) el.setAttribute(UTF8ToString(name, nameLength), UTF8ToString(value, valueLength));
});

// While a dialog shows, the board and HUD behind it are inert. When it closes and the keyboard
// was left nowhere, it goes back to the opener, or to the control like it in rebuilt markup,
// else to the board when it takes keys, else to the map's Play button.
EM_JS(void, glintara_dom_modal, (int open), {
    var behind = ['game', 'hud', 'coach'];
    for (var i = 0; i < behind.length; i++) {
        var el = document.getElementById(behind[i]);
        // Inert elements take neither clicks nor focus, and their descendants are covered too.
        if (el) el.inert = !!open;
    }
    var ui = document.getElementById('ui');
    if (open) {
        // Undefined means that no dialog is open. A second opening call before the close keeps the
        // first opener, so focus returns to where it was before the whole chain.
        if (Module.opener === undefined) {
            var had = document.activeElement;
            // Focus on the body or inside the dialog layer is no place to return to, so it is
            // stored as null with an empty key.
            var from = had && had !== document.body && !(ui && ui.contains(had)) ? had : null;
            Module.opener = { el: from, key: from ? Module.focusKey(from) : '' };
        }
        return;
    }
    var back = Module.opener;
    Module.opener = undefined;
    queueMicrotask(function() {
        // This runs once the current call has finished, so a focus change or a new dialog made in
        // the same turn is seen here.
        var now = document.activeElement;
        // Another dialog has opened, or something already holds the focus: leave both alone.
        if (Module.opener !== undefined || (now && now !== document.body)) return;
        // Replaced markup leaves the old element disconnected; the key then looks for its like.
        if (back && back.el && back.el.isConnected && !back.el.closest('[inert]')) return back.el.focus({ preventScroll: true });
        if (back && Module.focusBack(back.key, document)) return;
        var board = document.getElementById('game');
        if (board && board.tabIndex >= 0) return board.focus({ preventScroll: true });
        Module.focusBack('[data-a="play"]', document);
    });
});

// Writes the topmost and bottommost edges, in viewport pixels, of all matching boxes: boxes at 10
// to 50 and 40 to 90 give 10 and 90. Returns 0 and leaves out untouched when no box has a size.
EM_JS(int, glintara_dom_extent, (const char *selector, int length, double *out), {
    var list = document.querySelectorAll(UTF8ToString(selector, length)), top = Infinity, bottom = -Infinity;
    for (var i = 0; i < list.length; i++) {
        var r = list[i].getBoundingClientRect();
        // An element that is not rendered reports a zero box at 0, which would pull the top edge
        // to 0.
        if (!r.width || !r.height) continue;
        top = Math.min(top, r.top);
        bottom = Math.max(bottom, r.bottom);
    }
    if (top === Infinity) return 0;
    HEAPF64[out >> 3] = top;
    HEAPF64[(out >> 3) + 1] = bottom;
    return 1;
});

EM_JS(int, glintara_fonts_loading, (), {
    return document.fonts && document.fonts.status === 'loading' ? 1 : 0;
});

// Adding takes a single class name, since classList.add throws on an empty name or one with a
// space. Replacing takes a whole space-separated list and drops the classes that were there.
EM_JS(void, glintara_dom_class, (const char *id, int idLength, const char *classes, int length, int add), {
    var el = document.getElementById(UTF8ToString(id, idLength));
    if (!el) return;
    var text = UTF8ToString(classes, length);
    if (add) el.classList.add(text); else el.className = text;
});

EM_JS(void, glintara_dom_remove, (const char *id, int idLength), {
    var el = document.getElementById(UTF8ToString(id, idLength));
    if (el) el.remove();
});

// Sets the property inline on every match; an empty value removes it.
EM_JS(void, glintara_dom_var, (const char *selector, int selectorLength, const char *name, int nameLength,
                               const char *value, int valueLength), {
    var sel = UTF8ToString(selector, selectorLength);
    var list = sel === ':root' ? [document.documentElement] : document.querySelectorAll(sel);
    var n = UTF8ToString(name, nameLength), v = UTF8ToString(value, valueLength);
    for (var i = 0; i < list.length; i++) list[i].style.setProperty(n, v);
});

EM_JS(void, glintara_dom_focus, (const char *selector, int length), {
    var el = document.querySelector(UTF8ToString(selector, length));
    if (el) el.focus({ preventScroll: true });
});

// width and height are the drawing buffer's pixels, W and H the size on the page: 800 by 1200
// shown at 400 by 600 gives two pixels per CSS pixel. Assigning a buffer size clears the canvas,
// so an unchanged one is not assigned.
EM_JS(void, glintara_dom_canvas, (int width, int height, double W, double H), {
    var canvas = document.getElementById('game');
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    canvas.style.width = W + 'px';
    canvas.style.height = H + 'px';
});

// Text crosses in two steps: its UTF-8 length first, so C++ owns the buffer.
EM_JS(int, glintara_dom_location, (int part), {
    Module.pageText = [new URL('./', location.href).href, location.protocol, location.hostname, location.search][part] || "";
    return lengthBytesUTF8(Module.pageText);
});

EM_JS(void, glintara_dom_take, (char *out, int size), {
    stringToUTF8(Module.pageText, out, size);
});

// Browsers offer service workers only in secure contexts, so this can be 0 in a browser that knows
// them.
EM_JS(int, glintara_dom_workers, (), {
    return 'serviceWorker' in navigator ? 1 : 0;
});

// The script name is decoded before any waiting, because the C++ text need not outlive this call.
// Registration waits for the load event unless loading is complete, and a failure is dropped
// whether it is thrown or rejected.
EM_JS(void, glintara_dom_register, (const char *script, int length), {
    var url = UTF8ToString(script, length);
    function go() {
        try { navigator.serviceWorker.register(url).catch(function() {}); } catch (e) {}
    }
    if (document.readyState === 'complete') go(); else addEventListener('load', go);
});

EM_JS(void, glintara_dom_reload, (), {
    location.reload();
});
// clang-format on

int size(std::string_view text) { return static_cast<int>(text.size()); }

// part indexes the list in glintara_dom_location: 0 directory address, 1 protocol, 2 host name, 3
// query. The query "?a=1" measures 4, so the buffer is 5 bytes and loses its terminator at the
// end.
std::string location(int part) {
    std::string text(glintara_dom_location(part) + 1, '\0');
    glintara_dom_take(text.data(), static_cast<int>(text.size()));
    text.pop_back();
    return text;
}

} // namespace

WebPage::WebPage() { glintara_dom_keys(); }

void WebPage::html(std::string_view id, std::string_view markup) {
    glintara_dom_html(id.data(), size(id), markup.data(), size(markup));
}

void WebPage::setClass(std::string_view id, std::string_view classes) {
    glintara_dom_class(id.data(), size(id), classes.data(), size(classes), 0);
}

void WebPage::addClass(std::string_view id, std::string_view name) {
    glintara_dom_class(id.data(), size(id), name.data(), size(name), 1);
}

void WebPage::remove(std::string_view id) { glintara_dom_remove(id.data(), size(id)); }

void WebPage::styleVar(std::string_view selector, std::string_view name, std::string_view value) {
    glintara_dom_var(selector.data(), size(selector), name.data(), size(name), value.data(), size(value));
}

void WebPage::attribute(std::string_view id, std::string_view name, std::string_view value) {
    glintara_dom_attribute(id.data(), size(id), name.data(), size(name), value.data(), size(value));
}

void WebPage::modal(bool open) { glintara_dom_modal(open ? 1 : 0); }

// The script writes both doubles straight into edges, top first; nothing visible gives nullopt.
std::optional<std::array<double, 2>> WebPage::extent(std::string_view selector) {
    std::array<double, 2> edges{};
    if (!glintara_dom_extent(selector.data(), size(selector), edges.data())) return std::nullopt;
    return edges;
}

void WebPage::focus(std::string_view selector) { glintara_dom_focus(selector.data(), size(selector)); }

bool WebPage::fontsLoading() { return glintara_fonts_loading() != 0; }

void WebPage::sizeCanvas(int width, int height, double W, double H) { glintara_dom_canvas(width, height, W, H); }

// Resolving "./" drops the file name and the query: a page at /game/index.html?a=1 gives an
// address ending in /game/.
std::string WebPage::base() { return location(0); }
// Keeps its colon, as in "https:".
std::string WebPage::protocol() { return location(1); }
std::string WebPage::host() { return location(2); }
// Starts with "?" or is empty when the address has no query.
std::string WebPage::query() { return location(3); }

bool WebPage::offlineWorkers() { return glintara_dom_workers() != 0; }

void WebPage::registerWorker(std::string_view script) { glintara_dom_register(script.data(), size(script)); }

void WebPage::reload() { glintara_dom_reload(); }

} // namespace glintara::web
