/*
 * Looks up marked page elements and gives C++ an integer handle for each, then uses those handles
 * to insert markup, size canvases and set fill widths. The handles index one script-side array,
 * Module.nmMarks, which cards() empties, so a pass has to start there; canvases() and fills()
 * append to the same array. Search results cross as JSON through find(), which turns an unreadable
 * answer into an empty list. Drawing contexts come from a pool whose cursor cards() also rewinds.
 */
#include "web/adapters/paint_marks.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

namespace glintara::web {
namespace {

// clang-format off
EM_JS(double, glintara_marks_ratio, (), {
    return window.devicePixelRatio || 0;
});

// Finds the not yet handled elements of one kind (0 cards, 1 canvases, 2 fills), marks them
// handled and answers them as JSON; the text crosses in two steps (length, then bytes).
EM_JS(int, glintara_marks_find, (int kind, int first), {
    var M = Module.nmMarks || (Module.nmMarks = []);
    if (first) M.length = 0;
    var out = [];
    function trim(el) { return el ? el.textContent.trim() : null; }
    if (kind === 0) {
        document.querySelectorAll('.results:not([data-nm-more])').forEach(function(el) {
            el.setAttribute('data-nm-more', '1');
            // push returns the new length, so length minus one is the element's index: the first
            // card gets handle 0. A missing heading becomes "", but a missing score stays null, so
            // cards() can leave it unset.
            out.push({ handle: M.push(el) - 1, heading: trim(el.querySelector('h2')) || "",
                       score: trim(el.querySelector('.big-score')), text: el.textContent,
                       hasShare: !!el.querySelector('.nm-share'), hasMore: !!el.querySelector('.nm-more') });
        });
    } else if (kind === 1) {
        document.querySelectorAll('canvas[data-nm-paint]:not([data-done])').forEach(function(el) {
            el.setAttribute('data-done', '1');
            // Width and height are read here before glintara_marks_bind enlarges the pixel buffer,
            // so C++ gets the logical size.
            out.push({ handle: M.push(el) - 1, mark: el.getAttribute('data-nm-paint'), width: el.width, height: el.height });
        });
    } else {
        document.querySelectorAll('[data-nm-fill]:not([data-done])').forEach(function(el) {
            el.setAttribute('data-done', '1');
            out.push({ handle: M.push(el) - 1, fraction: el.getAttribute('data-nm-fill') });
        });
    }
    Module.marksText = JSON.stringify(out);
    return lengthBytesUTF8(Module.marksText);
});

EM_JS(void, glintara_marks_take, (char *out, int size), {
    stringToUTF8(Module.marksText, out, size);
    Module.marksText = null;
});

// 0: before the card's last ".row" (its end without one); 1: at its end.
EM_JS(void, glintara_marks_insert, (int card, int atEnd, const char *markup, int length), {
    var el = Module.nmMarks[card];
    if (!el) return;
    var rows = el.querySelectorAll('.row'), html = UTF8ToString(markup, length);
    if (!atEnd && rows.length) rows[rows.length - 1].insertAdjacentHTML('beforebegin', html);
    else el.insertAdjacentHTML('beforeend', html);
});

// Logical size kept in page pixels, the pixel buffer `scale` times it; drawn under `handle`.
EM_JS(int, glintara_marks_bind, (int canvas, int handle, double scale), {
    var el = Module.nmMarks[canvas];
    if (!el) return 0;
    var w = el.width, h = el.height;
    el.width = Math.round(w * scale);
    el.height = Math.round(h * scale);
    el.style.width = w + 'px';
    el.style.height = h + 'px';
    var R = Module.glintaraCanvas || (Module.glintaraCanvas = { H: [], C: [], S: [], G: [] });
    R.H[handle] = el;
    R.C[handle] = null;
    return 1;
});

EM_JS(void, glintara_marks_fill, (int fill, int percent), {
    var el = Module.nmMarks[fill];
    if (el) el.style.width = percent + '%';
});
// clang-format on

nlohmann::json find(int kind) {
    // Only the card search clears the handle array. After two cards the first canvas gets handle
    // 2, so handles of different kinds never collide within a pass.
    int length = glintara_marks_find(kind, kind == 0 ? 1 : 0);
    // The extra byte holds the terminator stringToUTF8 writes; pop_back drops it again. An empty
    // result "[]" has length 2 and needs a buffer of 3.
    std::string text(length + 1, '\0');
    glintara_marks_take(text.data(), length + 1);
    text.pop_back();
    // With exceptions off, bad JSON parses to a discarded value, which is not an array and so ends
    // as an empty list.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
}

std::string textOf(const nlohmann::json &o, const char *key) {
    auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing, fractional or non-numeric value reads as 0.
int intOf(const nlohmann::json &o, const char *key) {
    auto it = o.find(key);
    return it != o.end() && it->is_number_integer() ? it->get<int>() : 0;
}

bool flagOf(const nlohmann::json &o, const char *key) {
    auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

// Answers 0 when the browser reports no ratio, so a caller must handle 0 before scaling by it.
double WebPaintMarks::pixelRatio() { return glintara_marks_ratio(); }

std::vector<ResultCard> WebPaintMarks::cards() {
    used_ = 0; // a new pass
    std::vector<ResultCard> out;
    for (const nlohmann::json &o : find(0)) {
        if (!o.is_object()) continue;
        ResultCard c{intOf(o, "handle"), textOf(o, "heading"),  std::nullopt,
                     textOf(o, "text"),  flagOf(o, "hasShare"), flagOf(o, "hasMore")};
        if (o.contains("score") && o["score"].is_string()) c.score = o["score"].get<std::string>();
        out.push_back(std::move(c));
    }
    return out;
}

void WebPaintMarks::insertShare(int card, std::string_view markup) {
    glintara_marks_insert(card, 0, markup.data(), static_cast<int>(markup.size()));
}

void WebPaintMarks::appendToCard(int card, std::string_view markup) {
    glintara_marks_insert(card, 1, markup.data(), static_cast<int>(markup.size()));
}

std::vector<MarkedCanvas> WebPaintMarks::canvases() {
    std::vector<MarkedCanvas> out;
    for (const nlohmann::json &o : find(1))
        if (o.is_object())
            out.push_back({intOf(o, "handle"), textOf(o, "mark"), intOf(o, "width"), intOf(o, "height")});
    return out;
}

// A 100 by 50 canvas at scale 2 gets a 200 by 100 pixel buffer and stays 100 by 50 page pixels in
// layout.
Canvas *WebPaintMarks::context(int canvas, double scale) {
    // The pool grows only when this pass has used up its slots. Slots sit behind unique_ptr, so
    // contexts already handed out keep their address when the vector reallocates.
    if (used_ == pool_.size()) {
        int handle = Recorder::get().newHandle();
        pool_.push_back(std::make_unique<Slot>(Slot{handle, WebCanvas(handle)}));
    }
    Slot &slot = *pool_[used_];
    // The slot counts as used only after a successful bind; for an unknown canvas handle it stays
    // free for the next call.
    if (!glintara_marks_bind(canvas, slot.handle, scale)) return nullptr;
    ++used_;
    return &slot.canvas;
}

std::vector<MarkedFill> WebPaintMarks::fills() {
    std::vector<MarkedFill> out;
    for (const nlohmann::json &o : find(2))
        if (o.is_object()) out.push_back({intOf(o, "handle"), textOf(o, "fraction")});
    return out;
}

void WebPaintMarks::fillWidth(int fill, int percent) { glintara_marks_fill(fill, percent); }

} // namespace glintara::web
