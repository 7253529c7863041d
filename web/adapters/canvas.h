#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/ports/canvas.h"
#include "base/ports/images.h"
#include "base/ports/offscreen.h"

namespace glintara::web {

// Drawing commands of one frame, for every canvas at once, replayed by the
// browser in a single call: crossing into the browser once per frame instead
// of once per drawing call.
class Recorder {
public:
    static Recorder &get();

    int newHandle() { return nextHandle_++; }
    void op(int target, std::initializer_list<double> values);
    // A command that names its canvas itself (making or dropping one).
    void raw(std::initializer_list<double> values);
    void opText(int target, double code, std::string_view text, std::initializer_list<double> values);
    int newGradient() { return gradients_++; }
    void flush();

private:
    std::vector<double> ops_;
    std::unordered_map<std::string, int> strings_;
    std::deque<std::string> arena_; // keeps texts in place until they are replayed
    int target_ = -1;
    int gradients_ = 0;
    int nextHandle_ = 1; // 0 is the page's canvas

    int intern(std::string_view text);
    void select(int target);
};

// A drawing context bound to one canvas of the page: 0 the game canvas, other
// handles offscreen canvases.
class WebCanvas : public Canvas {
public:
    explicit WebCanvas(int target) : target_(target) {}

    void save() override;
    void restore() override;
    void setTransform(double a, double b, double c, double d, double e, double f) override;
    void translate(double x, double y) override;
    void scale(double x, double y) override;
    void rotate(double radians) override;
    void globalAlpha(double a) override;
    void fillStyle(std::string_view color) override;
    void fillGradient(int gradient) override;
    void strokeStyle(std::string_view color) override;
    void lineWidth(double w) override;
    void lineJoin(std::string_view join) override;
    void lineCap(std::string_view cap) override;
    void lineDash(std::span<const double> segments) override;
    void shadow(std::string_view color, double blur, double dx, double dy) override;
    void font(std::string_view font) override;
    void textAlign(std::string_view align) override;
    void textBaseline(std::string_view baseline) override;
    int linearGradient(double x0, double y0, double x1, double y1) override;
    int radialGradient(double x0, double y0, double r0, double x1, double y1, double r1) override;
    int conicGradient(double startAngle, double x, double y) override;
    void colorStop(int gradient, double at, std::string_view color) override;
    void beginPath() override;
    void closePath() override;
    void moveTo(double x, double y) override;
    void lineTo(double x, double y) override;
    void bezierCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) override;
    void quadraticCurveTo(double cx, double cy, double x, double y) override;
    void rect(double x, double y, double w, double h) override;
    void roundRect(double x, double y, double w, double h, double radius) override;
    void arc(double x, double y, double r, double a0, double a1, bool ccw) override;
    void ellipse(double x, double y, double rx, double ry, double rotation, double a0, double a1) override;
    void fill() override;
    void fillEvenOdd() override;
    void stroke() override;
    void clip() override;
    void fillRect(double x, double y, double w, double h) override;
    void clearRect(double x, double y, double w, double h) override;
    void fillText(std::string_view text, double x, double y) override;
    void strokeText(std::string_view text, double x, double y) override;
    void drawImage(const Image &image, double x, double y, double w, double h) override;

private:
    int target_;
};

class WebOffscreens : public Offscreens {
public:
    std::unique_ptr<Offscreen> make(int width, int height) override;
};

class WebImages : public Images {
public:
    std::shared_ptr<Image> load(std::string_view path) override;
};

} // namespace glintara::web
