/*
 * Draws on browser canvases the moment each method is called, by passing the name of a 2D context
 * method or property and its values through EM_JS functions. An integer handle picks the canvas:
 * it indexes Module.glintaraCanvas.H, which must exist and hold a canvas there before the first
 * call. Numbers cross as an address in the wasm heap and are copied into a JS array during the
 * call, so the C++ storage need not outlive it. Offscreens put a new canvas element into the same
 * table and empty its slot when destroyed.
 */
#include "web/page/immediate_canvas.h"

#include <emscripten.h>

#include <initializer_list>
#include <string>

#include "web/adapters/canvas.h"

namespace glintara::web {
namespace {

// clang-format off
// The context's method by name, with the text (when there is one) before the numbers.
EM_JS(void, glintara_immediate_call, (int handle, const char *method, const char *text, const double *numbers, int count), {
    var x = Module.glintaraCanvas.H[handle].getContext('2d');
    var args = Array.from(HEAPF64.subarray(numbers >> 3, (numbers >> 3) + count));
    if (text) args.unshift(UTF8ToString(text));
    x[UTF8ToString(method)].apply(x, args);
});

// getContext('2d') gives back the same context object for a canvas every time, so a property set
// here still holds in later calls that look the context up afresh. The browser ignores a color or
// font it can't parse and keeps the earlier value.
EM_JS(void, glintara_immediate_set_text, (int handle, const char *property, const char *text), {
    Module.glintaraCanvas.H[handle].getContext('2d')[UTF8ToString(property)] = UTF8ToString(text);
});

EM_JS(void, glintara_immediate_set_number, (int handle, const char *property, double value), {
    Module.glintaraCanvas.H[handle].getContext('2d')[UTF8ToString(property)] = value;
});

// The address counts bytes while HEAPF64 counts doubles, hence the shift by 3: address 4096 is
// element 512. No segments gives a solid line, and the browser doubles an odd list, so 5, 3, 2
// becomes 5, 3, 2, 5, 3, 2.
EM_JS(void, glintara_immediate_dash, (int handle, const double *segments, int count), {
    var x = Module.glintaraCanvas.H[handle].getContext('2d');
    x.setLineDash(Array.from(HEAPF64.subarray(segments >> 3, (segments >> 3) + count)));
});

// A context's gradients are kept on it and named by their place.
EM_JS(int, glintara_immediate_gradient, (int handle, const char *method, const double *numbers, int count), {
    var x = Module.glintaraCanvas.H[handle].getContext('2d');
    var made = x[UTF8ToString(method)].apply(x, Array.from(HEAPF64.subarray(numbers >> 3, (numbers >> 3) + count)));
    return (x.glintaraGradients || (x.glintaraGradients = [])).push(made) - 1;
});

// The index must come from a gradient made on this same handle, since each context numbers its own
// from 0. The browser throws if the offset is outside 0 to 1 or the color can't be parsed.
EM_JS(void, glintara_immediate_stop, (int handle, int gradient, double at, const char *color), {
    Module.glintaraCanvas.H[handle].getContext('2d').glintaraGradients[gradient].addColorStop(at, UTF8ToString(color));
});

EM_JS(void, glintara_immediate_fill_gradient, (int handle, int gradient), {
    var x = Module.glintaraCanvas.H[handle].getContext('2d');
    x.fillStyle = x.glintaraGradients[gradient];
});

// Source and target are looked up in the same table, and the whole source is stretched to w by h.
EM_JS(void, glintara_immediate_draw, (int handle, int image, double x, double y, double w, double h), {
    Module.glintaraCanvas.H[handle].getContext('2d').drawImage(Module.glintaraCanvas.H[image], x, y, w, h);
});

// The element is never added to the document. Its size is set before anything is drawn, because
// setting width or height later would clear the canvas and reset its context's state.
EM_JS(void, glintara_immediate_new_canvas, (int handle, int width, int height), {
    var c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    Module.glintaraCanvas.H[handle] = c;
});

// The slot is set to null, not removed, so the other handles keep their places; the browser can
// reclaim the canvas once nothing else refers to it.
EM_JS(void, glintara_immediate_free, (int handle), {
    Module.glintaraCanvas.H[handle] = null;
});
// clang-format on

void call(int handle, const char *method, std::initializer_list<double> numbers = {}) {
    // The null text reaches JS as 0, so no string is put before the numbers: translate(3, 4)
    // applies [3, 4], and an empty list applies no arguments.
    glintara_immediate_call(handle, method, nullptr, numbers.begin(), static_cast<int>(numbers.size()));
}

void callWithText(int handle, const char *method, std::string_view text, std::initializer_list<double> numbers = {}) {
    // A string_view need not end in a zero byte, so a std::string copy supplies one; the temporary
    // lives until the call returns. Empty text still has a non-null address and is passed on as
    // "".
    glintara_immediate_call(handle, method, std::string(text).c_str(), numbers.begin(),
                            static_cast<int>(numbers.size()));
}

void setText(int handle, const char *property, std::string_view text) {
    glintara_immediate_set_text(handle, property, std::string(text).c_str());
}

int gradient(int handle, const char *method, std::initializer_list<double> numbers) {
    return glintara_immediate_gradient(handle, method, numbers.begin(), static_cast<int>(numbers.size()));
}

} // namespace

// The gradient list is a plain property of the context, outside the state that save and restore
// handle, so gradient indexes stay valid across both.
void ImmediateCanvas::save() { call(handle_, "save"); }
void ImmediateCanvas::restore() { call(handle_, "restore"); }
// Replaces the current matrix, where translate, scale and rotate multiply onto it. A point maps to
// (a*x + c*y + e, b*x + d*y + f), so {2, 0, 0, 2, 10, 0} takes (3, 4) to (16, 8).
void ImmediateCanvas::setTransform(double a, double b, double c, double d, double e, double f) {
    call(handle_, "setTransform", {a, b, c, d, e, f});
}
void ImmediateCanvas::translate(double x, double y) { call(handle_, "translate", {x, y}); }
void ImmediateCanvas::scale(double x, double y) { call(handle_, "scale", {x, y}); }
void ImmediateCanvas::rotate(double radians) { call(handle_, "rotate", {radians}); }
void ImmediateCanvas::globalAlpha(double a) { glintara_immediate_set_number(handle_, "globalAlpha", a); }
void ImmediateCanvas::fillStyle(std::string_view color) { setText(handle_, "fillStyle", color); }
// Shares the context's one fillStyle with the color overload's method, so whichever was set last
// is used.
void ImmediateCanvas::fillGradient(int gradient) { glintara_immediate_fill_gradient(handle_, gradient); }
void ImmediateCanvas::strokeStyle(std::string_view color) { setText(handle_, "strokeStyle", color); }
void ImmediateCanvas::lineWidth(double w) { glintara_immediate_set_number(handle_, "lineWidth", w); }
void ImmediateCanvas::lineJoin(std::string_view join) { setText(handle_, "lineJoin", join); }
void ImmediateCanvas::lineCap(std::string_view cap) { setText(handle_, "lineCap", cap); }
void ImmediateCanvas::lineDash(std::span<const double> segments) {
    glintara_immediate_dash(handle_, segments.data(), static_cast<int>(segments.size()));
}
// The four values stay in force for every later draw until they are changed or a restore brings
// back older ones. The browser doesn't apply the current transform to the blur or offsets.
void ImmediateCanvas::shadow(std::string_view color, double blur, double dx, double dy) {
    setText(handle_, "shadowColor", color);
    glintara_immediate_set_number(handle_, "shadowBlur", blur);
    glintara_immediate_set_number(handle_, "shadowOffsetX", dx);
    glintara_immediate_set_number(handle_, "shadowOffsetY", dy);
}
void ImmediateCanvas::font(std::string_view font) { setText(handle_, "font", font); }
void ImmediateCanvas::textAlign(std::string_view align) { setText(handle_, "textAlign", align); }
void ImmediateCanvas::textBaseline(std::string_view baseline) { setText(handle_, "textBaseline", baseline); }
int ImmediateCanvas::linearGradient(double x0, double y0, double x1, double y1) {
    return gradient(handle_, "createLinearGradient", {x0, y0, x1, y1});
}
int ImmediateCanvas::radialGradient(double x0, double y0, double r0, double x1, double y1, double r1) {
    return gradient(handle_, "createRadialGradient", {x0, y0, r0, x1, y1, r1});
}
// The angle goes before the center, as createConicGradient expects; the numbers are passed by
// position, so their order in the list matters.
int ImmediateCanvas::conicGradient(double startAngle, double x, double y) {
    return gradient(handle_, "createConicGradient", {startAngle, x, y});
}
void ImmediateCanvas::colorStop(int gradient, double at, std::string_view color) {
    glintara_immediate_stop(handle_, gradient, at, std::string(color).c_str());
}
void ImmediateCanvas::beginPath() { call(handle_, "beginPath"); }
void ImmediateCanvas::closePath() { call(handle_, "closePath"); }
void ImmediateCanvas::moveTo(double x, double y) { call(handle_, "moveTo", {x, y}); }
void ImmediateCanvas::lineTo(double x, double y) { call(handle_, "lineTo", {x, y}); }
void ImmediateCanvas::bezierCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    call(handle_, "bezierCurveTo", {c1x, c1y, c2x, c2y, x, y});
}
void ImmediateCanvas::quadraticCurveTo(double cx, double cy, double x, double y) {
    call(handle_, "quadraticCurveTo", {cx, cy, x, y});
}
void ImmediateCanvas::rect(double x, double y, double w, double h) { call(handle_, "rect", {x, y, w, h}); }
// One radius serves all four corners. The browser shrinks radii that don't fit: a 10 by 10 box
// with radius 8 is drawn with 5.
void ImmediateCanvas::roundRect(double x, double y, double w, double h, double radius) {
    call(handle_, "roundRect", {x, y, w, h, radius});
}
void ImmediateCanvas::arc(double x, double y, double r, double a0, double a1, bool ccw) {
    // The list carries only doubles, so the flag travels as 1 or 0, which the browser reads as
    // true or false.
    call(handle_, "arc", {x, y, r, a0, a1, ccw ? 1.0 : 0.0});
}
void ImmediateCanvas::ellipse(double x, double y, double rx, double ry, double rotation, double a0, double a1) {
    call(handle_, "ellipse", {x, y, rx, ry, rotation, a0, a1});
}
void ImmediateCanvas::fill() { call(handle_, "fill"); }
// The rule name is the text argument, so it arrives first, as fill("evenodd"); the plain fill
// leaves it out and gets the nonzero rule.
void ImmediateCanvas::fillEvenOdd() { callWithText(handle_, "fill", "evenodd"); }
void ImmediateCanvas::stroke() { call(handle_, "stroke"); }
// Narrows the clip region to its overlap with the current path; only a restore to an earlier save
// widens it again.
void ImmediateCanvas::clip() { call(handle_, "clip"); }
void ImmediateCanvas::fillRect(double x, double y, double w, double h) { call(handle_, "fillRect", {x, y, w, h}); }
void ImmediateCanvas::clearRect(double x, double y, double w, double h) { call(handle_, "clearRect", {x, y, w, h}); }
void ImmediateCanvas::fillText(std::string_view text, double x, double y) {
    callWithText(handle_, "fillText", text, {x, y});
}
void ImmediateCanvas::strokeText(std::string_view text, double x, double y) {
    callWithText(handle_, "strokeText", text, {x, y});
}
void ImmediateCanvas::drawImage(const Image &image, double x, double y, double w, double h) {
    glintara_immediate_draw(handle_, image.handle(), x, y, w, h);
}

namespace {

// Owns one canvas element for its lifetime. Building ctx_ before the element exists is fine,
// because ImmediateCanvas only stores the number; the reference from context() must not be used
// after this object is gone.
class ImmediateOffscreen : public Offscreen {
public:
    ImmediateOffscreen(int handle, int w, int h) : handle_(handle), w_(w), h_(h), ctx_(handle) {
        glintara_immediate_new_canvas(handle, w, h);
    }
    ~ImmediateOffscreen() override { glintara_immediate_free(handle_); }
    Canvas &context() override { return ctx_; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    // The constructor creates the element synchronously, so there is no loading to wait for.
    bool ready() const override { return true; }
    int handle() const override { return handle_; }

private:
    int handle_, w_, h_;
    ImmediateCanvas ctx_;
};

} // namespace

// Handles from the recorder's count, so they never name one of the game's canvases.
std::unique_ptr<Offscreen> ImmediateOffscreens::make(int width, int height) {
    // The caller owns the result, and destroying it empties the handle's slot.
    return std::make_unique<ImmediateOffscreen>(Recorder::get().newHandle(), width, height);
}

} // namespace glintara::web
