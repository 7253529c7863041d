/*
 * Stands in for the drawing, image, offscreen and random ports, so drawing code can run without a
 * screen and be checked afterwards. FakeCanvas turns calls into text in the order they come, and
 * tests search that text. FakeImages and FakeOffscreens hand out objects while keeping shared
 * pointers to the images and to the offscreens' canvases, which lets a test change or read them
 * later. FakeRandom feeds in a fixed sequence of numbers.
 */
#pragma once
#include <algorithm>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports/canvas.h"
#include "base/ports/image.h"
#include "base/ports/images.h"
#include "base/ports/offscreen.h"
#include "base/ports/random.h"

namespace glintara {

// A drawing context that records every call as text, e.g. "fillRect(0,0,10,10)".
class FakeCanvas : public Canvas {
public:
    std::vector<std::string> calls;

    // Calls whose text starts with `prefix`.
    int count(std::string_view prefix) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string &c) {
            return c.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    // Needs the whole recorded text, arguments included, such as "lineWidth(2)".
    bool has(std::string_view call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

    void save() override { rec("save"); }
    void restore() override { rec("restore"); }
    void setTransform(double a, double b, double c, double d, double e, double f) override {
        rec("setTransform", {a, b, c, d, e, f});
    }
    void translate(double x, double y) override { rec("translate", {x, y}); }
    void scale(double x, double y) override { rec("scale", {x, y}); }
    void rotate(double r) override { rec("rotate", {r}); }
    void globalAlpha(double a) override { rec("globalAlpha", {a}); }
    void fillStyle(std::string_view c) override { text("fillStyle", c); }
    void fillGradient(int g) override { rec("fillGradient", {double(g)}); }
    void strokeStyle(std::string_view c) override { text("strokeStyle", c); }
    void lineWidth(double w) override { rec("lineWidth", {w}); }
    void lineJoin(std::string_view j) override { text("lineJoin", j); }
    void lineCap(std::string_view c) override { text("lineCap", c); }
    void lineDash(std::span<const double> s) override { rec("lineDash", std::vector<double>(s.begin(), s.end())); }
    void shadow(std::string_view c, double blur, double dx, double dy) override {
        calls.push_back("shadow(" + std::string(c) + "," + join({blur, dx, dy}) + ")");
    }
    void font(std::string_view f) override { text("font", f); }
    void textAlign(std::string_view a) override { text("textAlign", a); }
    void textBaseline(std::string_view b) override { text("textBaseline", b); }
    // The three gradient makers share one counter, so a linear gradient made first is 1 and a
    // radial one after it is 2. The handle is not part of the maker's own record; it shows up in
    // later colorStop and fillGradient calls.
    int linearGradient(double x0, double y0, double x1, double y1) override {
        rec("linearGradient", {x0, y0, x1, y1});
        return ++gradients;
    }
    int radialGradient(double x0, double y0, double r0, double x1, double y1, double r1) override {
        rec("radialGradient", {x0, y0, r0, x1, y1, r1});
        return ++gradients;
    }
    int conicGradient(double a, double x, double y) override {
        rec("conicGradient", {a, x, y});
        return ++gradients;
    }
    void colorStop(int g, double at, std::string_view c) override {
        calls.push_back("colorStop(" + join({double(g), at}) + "," + std::string(c) + ")");
    }
    void beginPath() override { rec("beginPath"); }
    void closePath() override { rec("closePath"); }
    void moveTo(double x, double y) override { rec("moveTo", {x, y}); }
    void lineTo(double x, double y) override { rec("lineTo", {x, y}); }
    void bezierCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override {
        rec("bezierCurveTo", {c1x, c1y, c2x, c2y, x, y});
    }
    void quadraticCurveTo(double cx, double cy, double x, double y) override {
        rec("quadraticCurveTo", {cx, cy, x, y});
    }
    void rect(double x, double y, double w, double h) override { rec("rect", {x, y, w, h}); }
    void roundRect(double x, double y, double w, double h, double r) override { rec("roundRect", {x, y, w, h, r}); }
    // The direction flag is recorded as a number, 1 for counterclockwise and 0 otherwise.
    void arc(double x, double y, double r, double a0, double a1, bool ccw) override {
        rec("arc", {x, y, r, a0, a1, double(ccw)});
    }
    void ellipse(double x, double y, double rx, double ry, double rot, double a0, double a1) override {
        rec("ellipse", {x, y, rx, ry, rot, a0, a1});
    }
    void fill() override { rec("fill"); }
    void fillEvenOdd() override { rec("fillEvenOdd"); }
    void stroke() override { rec("stroke"); }
    void clip() override { rec("clip"); }
    void fillRect(double x, double y, double w, double h) override { rec("fillRect", {x, y, w, h}); }
    void clearRect(double x, double y, double w, double h) override { rec("clearRect", {x, y, w, h}); }
    // The text goes in without quotes or escaping, so "a,b" drawn at 1,2 reads
    // "fillText(a,b,1,2)".
    void fillText(std::string_view t, double x, double y) override {
        calls.push_back("fillText(" + std::string(t) + "," + join({x, y}) + ")");
    }
    void strokeText(std::string_view t, double x, double y) override {
        calls.push_back("strokeText(" + std::string(t) + "," + join({x, y}) + ")");
    }
    // The image is identified by its handle, as in "drawImage(#100,0,0,64,64)", since an Image
    // passed here need not have a path.
    void drawImage(const Image &img, double x, double y, double w, double h) override {
        calls.push_back("drawImage(#" + std::to_string(img.handle()) + "," + join({x, y, w, h}) + ")");
    }

private:
    int gradients = 0;

    static std::string join(const std::vector<double> &args) {
        std::string out;
        for (double a : args) {
            char num[32];
            // %g keeps six significant digits and drops trailing zeros: 10.0 becomes "10" and
            // 0.1234567 becomes "0.123457". Expected texts must be written that way, and values
            // that differ only beyond the sixth digit look the same.
            std::snprintf(num, sizeof num, "%g", a);
            if (!out.empty()) out += ",";
            out += num;
        }
        return out;
    }
    // With no arguments the brackets stay, so save is recorded as "save()".
    void rec(const char *name, const std::vector<double> &args = {}) {
        calls.push_back(std::string(name) + "(" + join(args) + ")");
    }
    void text(const char *name, std::string_view value) {
        calls.push_back(std::string(name) + "(" + std::string(value) + ")");
    }
};

// A picture whose loading the test decides.
class FakeImage : public Image {
public:
    explicit FakeImage(int id, bool ready = false, int w = 64, int h = 64) : id(id), isReady(ready), w(w), h(h) {}
    int id;
    bool isReady;
    int w, h;
    bool ready() const override { return isReady; }
    // Reports 0 until isReady is set, then the size given at construction, so a test can play out
    // a late load by flipping that one field.
    int width() const override { return isReady ? w : 0; }
    int height() const override { return isReady ? h : 0; }
    int handle() const override { return id; }
};

// Makes a new image for each load, even when a path repeats, so paths[n] and made[n] belong
// together. The caller shares the image in made, and setting isReady there changes what the caller
// sees.
class FakeImages : public Images {
public:
    std::vector<std::string> paths;
    std::vector<std::shared_ptr<FakeImage>> made;
    bool readyAtOnce = false;
    std::shared_ptr<Image> load(std::string_view path) override {
        paths.emplace_back(path);
        // Handles run 100, 101, 102 and so on in load order.
        made.push_back(std::make_shared<FakeImage>(100 + static_cast<int>(made.size()), readyAtOnce));
        return made.back();
    }
};

class FakeOffscreen : public Offscreen {
public:
    FakeOffscreen(int id, int w, int h) : id(id), w(w), h(h), canvas(std::make_shared<FakeCanvas>()) {}
    int id, w, h;
    std::shared_ptr<FakeCanvas> canvas; // outlives the offscreen, so tests can read it afterwards
    Canvas &context() override { return *canvas; }
    int width() const override { return w; }
    int height() const override { return h; }
    bool ready() const override { return true; }
    int handle() const override { return id; }
};

class FakeOffscreens : public Offscreens {
public:
    // Kept apart from the offscreen itself, whose ownership passes to the caller of make.
    struct Made {
        int w, h;
        std::shared_ptr<FakeCanvas> canvas;
    };
    std::vector<Made> made;
    std::unique_ptr<Offscreen> make(int w, int h) override {
        // Handles start at 1000, which keeps them distinct from those of FakeImages for its first
        // 900 loads.
        auto o = std::make_unique<FakeOffscreen>(1000 + static_cast<int>(made.size()), w, h);
        made.push_back({w, h, o->canvas});
        return o;
    }
    // How often something was drawn from scratch: every layer build clears its canvas first.
    int cleared() const {
        int n = 0;
        // Adds up over all canvases made so far, so one canvas cleared twice counts as two.
        for (const Made &m : made) n += m.canvas->count("clearRect");
        return n;
    }
};

// Returns its values in turn, over and over.
class FakeRandom : public Random {
public:
    // The list must hold at least one value, because next() takes the index modulo its size.
    explicit FakeRandom(std::vector<double> values = {0.5}) : values(std::move(values)) {}
    std::vector<double> values;
    size_t i = 0;
    // The index keeps growing and wraps through the modulo: with {0.1, 0.9} the third call gives
    // 0.1 again.
    double next() override { return values[i++ % values.size()]; }
};

} // namespace glintara
