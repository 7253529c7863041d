/*
 * Records canvas drawing as a flat list of doubles and has the page replay it in one go. WebCanvas
 * methods append an op code and its arguments to the shared Recorder, which adds a target switch
 * when the canvas changes and a string definition when a text is new; flush hands the buffer to
 * glintara_replay, which walks it by the same op numbers. Offscreen canvases and pictures share
 * one handle space, and dropping them goes through the same buffer, so it stays in order with the
 * drawing. Picture loading and readiness checks bypass the buffer and ask the page directly.
 */
#include "web/adapters/canvas.h"

#include <emscripten.h>

namespace glintara::web {

namespace {

// Operation codes shared with the replay below, whose cases name them: written out so that an
// op keeps its number, and a new op takes the next free one.
enum Op {
    kSave = 0,
    kRestore = 1,
    kSetTransform = 2,
    kTranslate = 3,
    kScale = 4,
    kRotate = 5,
    kAlpha = 6,
    kFillStyle = 7,
    kFillGradient = 8,
    kStrokeStyle = 9,
    kLineWidth = 10,
    kLineJoin = 11,
    kLineDash = 12,
    kShadow = 13,
    kFont = 14,
    kTextAlign = 15,
    kTextBaseline = 16,
    kLinear = 17,
    kRadial = 18,
    kConic = 19,
    kStop = 20,
    kBeginPath = 21,
    kClosePath = 22,
    kMoveTo = 23,
    kLineTo = 24,
    kRect = 25,
    kRoundRect = 26,
    kArc = 27,
    kEllipse = 28,
    kFill = 29,
    kStroke = 30,
    kClip = 31,
    kFillRect = 32,
    kClearRect = 33,
    kFillText = 34,
    kStrokeText = 35,
    kDrawImage = 36,
    kTarget = 37,
    kNewCanvas = 38,
    kFree = 39,
    kString = 40,
    kLineCap = 41,
    kBezier = 42,
    kQuadratic = 43,
    kFillEvenOdd = 44,
};

// Checked only in flush, so a single frame may go past it.
constexpr size_t kStringLimit = 4096; // distinct texts kept between frames

} // namespace

// clang-format off
EM_JS(void, glintara_replay, (const double *buffer, int count), {
    var R = Module.glintaraCanvas || (Module.glintaraCanvas = { H: [], C: [], S: [], G: [] });
    var H = R.H, C = R.C, S = R.S, G = R.G;
    var o = HEAPF64, i = buffer >> 3, end = i + count, x = null;
    while (i < end) {
        // A case must step i past exactly the arguments that were recorded for it, or the numbers
        // after it are read as op codes. The context x is null until the first kTarget, which
        // Recorder puts ahead of the first drawing command.
        switch (o[i++]) {
        case 0: /* kSave */ x.save(); break;
        case 1: /* kRestore */ x.restore(); break;
        case 2: /* kSetTransform */ x.setTransform(o[i], o[i+1], o[i+2], o[i+3], o[i+4], o[i+5]); i += 6; break;
        case 3: /* kTranslate */ x.translate(o[i], o[i+1]); i += 2; break;
        case 4: /* kScale */ x.scale(o[i], o[i+1]); i += 2; break;
        case 5: /* kRotate */ x.rotate(o[i++]); break;
        case 6: /* kAlpha */ x.globalAlpha = o[i++]; break;
        case 7: /* kFillStyle */ x.fillStyle = S[o[i++]]; break;
        case 8: /* kFillGradient */ x.fillStyle = G[o[i++]]; break;
        case 9: /* kStrokeStyle */ x.strokeStyle = S[o[i++]]; break;
        case 10: /* kLineWidth */ x.lineWidth = o[i++]; break;
        case 11: /* kLineJoin */ x.lineJoin = S[o[i++]]; break;
        // The only op of variable length: a count, then that many numbers. 2, 5, 3 sets the dash
        // [5, 3], and a count of 0 gives a solid line.
        case 12: /* kLineDash */ { var n = o[i++], d = []; for (var k = 0; k < n; k++) d.push(o[i++]); x.setLineDash(d); break; }
        case 13: /* kShadow */ x.shadowColor = S[o[i]]; x.shadowBlur = o[i+1]; x.shadowOffsetX = o[i+2]; x.shadowOffsetY = o[i+3]; i += 4; break;
        case 14: /* kFont */ x.font = S[o[i++]]; break;
        case 15: /* kTextAlign */ x.textAlign = S[o[i++]]; break;
        case 16: /* kTextBaseline */ x.textBaseline = S[o[i++]]; break;
        case 17: /* kLinear */ G[o[i]] = x.createLinearGradient(o[i+1], o[i+2], o[i+3], o[i+4]); i += 5; break;
        case 18: /* kRadial */ G[o[i]] = x.createRadialGradient(o[i+1], o[i+2], o[i+3], o[i+4], o[i+5], o[i+6]); i += 7; break;
        case 19: /* kConic */ G[o[i]] = x.createConicGradient(o[i+1], o[i+2], o[i+3]); i += 4; break;
        // The colour's string id comes first because opText writes it ahead of the other values:
        // 20, 7, 2, 0.5 adds string 7 to gradient 2 at 0.5.
        case 20: /* kStop */ G[o[i+1]].addColorStop(o[i+2], S[o[i]]); i += 3; break;
        case 21: /* kBeginPath */ x.beginPath(); break;
        case 22: /* kClosePath */ x.closePath(); break;
        case 23: /* kMoveTo */ x.moveTo(o[i], o[i+1]); i += 2; break;
        case 24: /* kLineTo */ x.lineTo(o[i], o[i+1]); i += 2; break;
        case 25: /* kRect */ x.rect(o[i], o[i+1], o[i+2], o[i+3]); i += 4; break;
        // Negative sizes and radii are clamped to 0 here and in the two cases below. The canvas
        // throws on a negative radius, and an exception would abandon the rest of the buffer.
        case 26: /* kRoundRect */ x.roundRect(o[i], o[i+1], Math.max(0, o[i+2]), Math.max(0, o[i+3]), Math.max(0, o[i+4])); i += 5; break;
        case 27: /* kArc */ x.arc(o[i], o[i+1], Math.max(0, o[i+2]), o[i+3], o[i+4], o[i+5] != 0); i += 6; break;
        case 28: /* kEllipse */ x.ellipse(o[i], o[i+1], Math.max(0, o[i+2]), Math.max(0, o[i+3]), o[i+4], o[i+5], o[i+6]); i += 7; break;
        case 29: /* kFill */ x.fill(); break;
        case 30: /* kStroke */ x.stroke(); break;
        case 31: /* kClip */ x.clip(); break;
        case 32: /* kFillRect */ x.fillRect(o[i], o[i+1], o[i+2], o[i+3]); i += 4; break;
        case 33: /* kClearRect */ x.clearRect(o[i], o[i+1], o[i+2], o[i+3]); i += 4; break;
        case 34: /* kFillText */ x.fillText(S[o[i]], o[i+1], o[i+2]); i += 3; break;
        case 35: /* kStrokeText */ x.strokeText(S[o[i]], o[i+1], o[i+2]); i += 3; break;
        // A picture still loading is a placeholder without a width, and a freed one is null; both
        // are skipped while their arguments are still stepped over.
        case 36: /* kDrawImage */ { var img = H[o[i]]; if (img && img.width) x.drawImage(img, o[i+1], o[i+2], o[i+3], o[i+4]); i += 5; break; }
        case 37: /* kTarget */ {
            var h = o[i++];
            // The context is fetched on first use and cached by handle, so later switches cost
            // only a lookup.
            if (!C[h] && H[h]) C[h] = H[h].getContext('2d');
            x = C[h];
            break;
        }
        // The cached context is reset too, so the next kTarget for this handle fetches the new
        // canvas's own.
        case 38: /* kNewCanvas */ { var c = document.createElement('canvas'); c.width = o[i+1]; c.height = o[i+2]; H[o[i]] = c; C[o[i]] = null; i += 3; break; }
        case 39: /* kFree */ H[o[i]] = null; C[o[i]] = null; i++; break;
        // The arguments are an address and byte length in the program's memory, copied into a page
        // string here. S outlives the replay, so later frames can use the id without defining it
        // again.
        case 40: /* kString */ S[o[i]] = UTF8ToString(o[i+1], o[i+2]); i += 3; break;
        case 41: /* kLineCap */ x.lineCap = S[o[i++]]; break;
        case 42: /* kBezier */ x.bezierCurveTo(o[i], o[i+1], o[i+2], o[i+3], o[i+4], o[i+5]); i += 6; break;
        case 43: /* kQuadratic */ x.quadraticCurveTo(o[i], o[i+1], o[i+2], o[i+3]); i += 4; break;
        case 44: /* kFillEvenOdd */ x.fill('evenodd'); break;
        }
    }
    R.G = [];
});

// A picture counts as ready once decoded off the main thread into a bitmap: an image element
// drawn into the canvas is decoded again inside the frame's paint, tens of ms each on a slow
// phone, even after its decode() has settled. Where fetch or bitmaps fail (the desktop's own
// scheme), the decoded image element stands in.
// Starting a fetch takes the page a few ms on a slow phone, and the start asks for dozens of
// pictures: they are started one at a time in the tasks after the one that asked.
EM_JS(void, glintara_image_load, (int handle, const char *path), {
    var R = Module.glintaraCanvas || (Module.glintaraCanvas = { H: [], C: [], S: [], G: [] });
    var src = UTF8ToString(path), slot = { loading: true };
    R.H[handle] = slot;
    function put(picture) { if (R.H[handle] === slot) R.H[handle] = picture; }
    function element() {
        // If decoding fails the placeholder stays, and the picture simply never becomes ready.
        var img = new Image();
        img.decoding = 'async';
        img.src = src;
        if (img.decode) img.decode().then(function() { put(img); }, function() {});
        else img.onload = function() { put(img); };
    }
    function begin() {
        // The slot object doubles as a token: once the handle holds something else, neither this
        // start nor a late put may touch it.
        if (R.H[handle] !== slot) return; // freed before its turn
        if (typeof createImageBitmap !== 'function' || typeof fetch !== 'function') return element();
        fetch(src).then(function(r) {
            if (!r.ok) throw new Error(r.status);
            return r.blob();
        }).then(function(blob) { return createImageBitmap(blob); }).then(put, element);
    }
    var waiting = R.waiting || (R.waiting = []);
    waiting.push(begin);
    if (waiting.length > 1) return;
    setTimeout(function next() {
        // An entry leaves the queue only when its own task runs, so a length above one at the push
        // means a timer is already pending and no second chain is needed.
        waiting.shift()();
        if (waiting.length) setTimeout(next, 0);
    }, 0);
});

// Image elements report naturalWidth and bitmaps only width, hence the two lookups. A picture of
// zero width does not count as ready.
EM_JS(int, glintara_image_ready, (int handle), {
    var p = Module.glintaraCanvas && Module.glintaraCanvas.H[handle];
    return p && !p.loading && (p.naturalWidth || p.width) > 0 ? 1 : 0;
});

// Gives 0 for a handle that is loading, freed or unknown.
EM_JS(int, glintara_image_size, (int handle, int vertical), {
    var p = Module.glintaraCanvas && Module.glintaraCanvas.H[handle];
    if (!p || p.loading) return 0;
    return vertical ? p.naturalHeight || p.height : p.naturalWidth || p.width;
});
// clang-format on

Recorder &Recorder::get() {
    // One recorder serves all canvases, which keeps their commands in a single order: an offscreen
    // canvas painted first is finished before another canvas draws it.
    static Recorder recorder;
    return recorder;
}

// Writes a switch only on a change, so a run of commands for one canvas carries a single kTarget.
void Recorder::select(int target) {
    if (target == target_) return;
    target_ = target;
    ops_.push_back(kTarget);
    ops_.push_back(target);
}

// After a flush, translate(10, 20) on canvas 0 records 37, 0, 3, 10, 20: the target switch, then
// the command.
void Recorder::op(int target, std::initializer_list<double> values) {
    select(target);
    ops_.insert(ops_.end(), values);
}

// Gives a text its id, counting up from 0, and records its definition the first time it is seen.
// As this may append a whole kString command, it must not be called halfway through another one.
int Recorder::intern(std::string_view text) {
    auto it = strings_.find(std::string(text));
    if (it != strings_.end()) return it->second;
    int id = static_cast<int>(strings_.size());
    // The recorded address points into this copy. A deque does not move its elements when it grows
    // at the end, so the address holds until the arena is cleared; a vector could move short
    // strings.
    const std::string &kept = arena_.emplace_back(text);
    strings_.emplace(kept, id);
    ops_.insert(ops_.end(),
                {double(kString), double(id), double(reinterpret_cast<uintptr_t>(kept.data())), double(kept.size())});
    return id;
}

void Recorder::raw(std::initializer_list<double> values) {
    ops_.insert(ops_.end(), values);
    target_ = -1; // the canvas may just have been made: select it again before drawing
}

// Records the code, the string id, then the values. With nothing recorded yet, fillText("Hi", 5,
// 9) on canvas 0 gives 37, 0, then 40, 0, address, 2, then 34, 0, 5, 9.
void Recorder::opText(int target, double code, std::string_view text, std::initializer_list<double> values) {
    select(target);
    // Interned before the code is pushed, so that a new text's definition lands ahead of the
    // command and not inside it.
    int id = intern(text);
    ops_.push_back(code);
    ops_.push_back(id);
    ops_.insert(ops_.end(), values);
}

// Ends the frame. The target is forgotten because a replay starts without a context, and gradient
// numbers restart because the page drops its gradients after a replay, so a gradient must be made
// again each frame.
void Recorder::flush() {
    if (!ops_.empty()) glintara_replay(ops_.data(), static_cast<int>(ops_.size()));
    ops_.clear();
    target_ = -1;
    gradients_ = 0;
    // Texts that change every frame (a growing word's font) would pile up: start over now and then.
    if (strings_.size() > kStringLimit) {
        // Only possible after the replay, since recorded definitions point into the arena. Ids
        // restart at 0 and are defined anew on the page before their next use.
        strings_.clear();
        arena_.clear();
    }
}

namespace {
Recorder &rec() { return Recorder::get(); }
} // namespace

void WebCanvas::save() { rec().op(target_, {kSave}); }
void WebCanvas::restore() { rec().op(target_, {kRestore}); }
void WebCanvas::setTransform(double a, double b, double c, double d, double e, double f) {
    rec().op(target_, {kSetTransform, a, b, c, d, e, f});
}
void WebCanvas::translate(double x, double y) { rec().op(target_, {kTranslate, x, y}); }
void WebCanvas::scale(double x, double y) { rec().op(target_, {kScale, x, y}); }
void WebCanvas::rotate(double radians) { rec().op(target_, {kRotate, radians}); }
void WebCanvas::globalAlpha(double a) { rec().op(target_, {kAlpha, a}); }
void WebCanvas::fillStyle(std::string_view color) { rec().opText(target_, kFillStyle, color, {}); }
void WebCanvas::fillGradient(int gradient) { rec().op(target_, {kFillGradient, double(gradient)}); }
void WebCanvas::strokeStyle(std::string_view color) { rec().opText(target_, kStrokeStyle, color, {}); }
void WebCanvas::lineWidth(double w) { rec().op(target_, {kLineWidth, w}); }
void WebCanvas::lineJoin(std::string_view join) { rec().opText(target_, kLineJoin, join, {}); }
void WebCanvas::lineCap(std::string_view cap) { rec().opText(target_, kLineCap, cap, {}); }
void WebCanvas::lineDash(std::span<const double> segments) {
    rec().op(target_, {kLineDash, double(segments.size())});
    // The count has already selected this canvas, so no target switch can slip in between it and
    // these numbers.
    for (double s : segments) rec().op(target_, {s});
}
void WebCanvas::shadow(std::string_view color, double blur, double dx, double dy) {
    rec().opText(target_, kShadow, color, {blur, dx, dy});
}
void WebCanvas::font(std::string_view font) { rec().opText(target_, kFont, font, {}); }
void WebCanvas::textAlign(std::string_view align) { rec().opText(target_, kTextAlign, align, {}); }
void WebCanvas::textBaseline(std::string_view baseline) { rec().opText(target_, kTextBaseline, baseline, {}); }
// Returns a number chosen on this side without waiting for the page; the gradient itself comes
// into being during the replay. It is good only until the next flush.
int WebCanvas::linearGradient(double x0, double y0, double x1, double y1) {
    int g = rec().newGradient();
    rec().op(target_, {kLinear, double(g), x0, y0, x1, y1});
    return g;
}
int WebCanvas::radialGradient(double x0, double y0, double r0, double x1, double y1, double r1) {
    int g = rec().newGradient();
    rec().op(target_, {kRadial, double(g), x0, y0, r0, x1, y1, r1});
    return g;
}
int WebCanvas::conicGradient(double startAngle, double x, double y) {
    int g = rec().newGradient();
    rec().op(target_, {kConic, double(g), startAngle, x, y});
    return g;
}
// The position must lie between 0 and 1, or the canvas throws during the replay, far from this
// call.
void WebCanvas::colorStop(int gradient, double at, std::string_view color) {
    rec().opText(target_, kStop, color, {double(gradient), at});
}
void WebCanvas::beginPath() { rec().op(target_, {kBeginPath}); }
void WebCanvas::closePath() { rec().op(target_, {kClosePath}); }
void WebCanvas::moveTo(double x, double y) { rec().op(target_, {kMoveTo, x, y}); }
void WebCanvas::lineTo(double x, double y) { rec().op(target_, {kLineTo, x, y}); }
void WebCanvas::bezierCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    rec().op(target_, {kBezier, c1x, c1y, c2x, c2y, x, y});
}
void WebCanvas::quadraticCurveTo(double cx, double cy, double x, double y) {
    rec().op(target_, {kQuadratic, cx, cy, x, y});
}
void WebCanvas::rect(double x, double y, double w, double h) { rec().op(target_, {kRect, x, y, w, h}); }
void WebCanvas::roundRect(double x, double y, double w, double h, double radius) {
    rec().op(target_, {kRoundRect, x, y, w, h, radius});
}
void WebCanvas::arc(double x, double y, double r, double a0, double a1, bool ccw) {
    rec().op(target_, {kArc, x, y, r, a0, a1, ccw ? 1.0 : 0.0});
}
void WebCanvas::ellipse(double x, double y, double rx, double ry, double rotation, double a0, double a1) {
    rec().op(target_, {kEllipse, x, y, rx, ry, rotation, a0, a1});
}
void WebCanvas::fill() { rec().op(target_, {kFill}); }
void WebCanvas::fillEvenOdd() { rec().op(target_, {kFillEvenOdd}); }
void WebCanvas::stroke() { rec().op(target_, {kStroke}); }
void WebCanvas::clip() { rec().op(target_, {kClip}); }
void WebCanvas::fillRect(double x, double y, double w, double h) { rec().op(target_, {kFillRect, x, y, w, h}); }
void WebCanvas::clearRect(double x, double y, double w, double h) { rec().op(target_, {kClearRect, x, y, w, h}); }
void WebCanvas::fillText(std::string_view text, double x, double y) { rec().opText(target_, kFillText, text, {x, y}); }
void WebCanvas::strokeText(std::string_view text, double x, double y) {
    rec().opText(target_, kStrokeText, text, {x, y});
}
// Only the handle is recorded, so whether the picture is loaded is decided at the replay, not
// here.
void WebCanvas::drawImage(const Image &image, double x, double y, double w, double h) {
    rec().op(target_, {kDrawImage, double(image.handle()), x, y, w, h});
}

namespace {

// An offscreen canvas that can be drawn on at once: the page makes the element during the replay,
// but its creation is recorded ahead of anything drawn on it. That is why ready is always true.
class WebOffscreen : public Offscreen {
public:
    WebOffscreen(int handle, int w, int h) : handle_(handle), w_(w), h_(h), ctx_(handle) {
        rec().raw({kNewCanvas, double(handle_), double(w), double(h)});
    }
    // Freeing is queued too, so draws of this canvas recorded earlier in the frame still find it.
    ~WebOffscreen() override { rec().raw({kFree, double(handle_)}); }
    Canvas &context() override { return ctx_; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    bool ready() const override { return true; }
    int handle() const override { return handle_; }

private:
    int handle_, w_, h_;
    WebCanvas ctx_;
};

// A picture loaded by the page in the background. Its size is 0 until ready() first sees it
// loaded.
class WebImage : public Image {
public:
    WebImage(int handle, std::string_view path) : handle_(handle) {
        // The copy adds the terminating zero that a string_view may lack. The page reads the path
        // before this call returns, so the temporary is enough.
        glintara_image_load(handle, std::string(path).c_str());
    }
    // Draws recorded before this still work, and a load that finishes after the free is replayed
    // is discarded.
    ~WebImage() override { rec().raw({kFree, double(handle_)}); }
    bool ready() const override {
        // The size is fetched once and cached, so a loaded picture needs no further calls into the
        // page.
        if (!ready_ && glintara_image_ready(handle_)) { // once loaded, always loaded
            ready_ = true;
            w_ = glintara_image_size(handle_, 0);
            h_ = glintara_image_size(handle_, 1);
        }
        return ready_;
    }
    // Calling ready() first matters, as that is what fills in the size.
    int width() const override { return ready() ? w_ : 0; }
    int height() const override { return ready() ? h_ : 0; }
    int handle() const override { return handle_; }

private:
    int handle_;
    mutable bool ready_ = false;
    mutable int w_ = 0, h_ = 0;
};

} // namespace

std::unique_ptr<Offscreen> WebOffscreens::make(int width, int height) {
    // Handles count up from 1 and are not reused, so a stale one cannot reach a newer canvas or
    // picture.
    return std::make_unique<WebOffscreen>(rec().newHandle(), width, height);
}

// Each call makes a new picture, even for a path loaded before; the last owner to let go queues
// its release.
std::shared_ptr<Image> WebImages::load(std::string_view path) {
    return std::make_shared<WebImage>(rec().newHandle(), path);
}

} // namespace glintara::web
