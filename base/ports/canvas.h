#pragma once
#include <span>
#include <string_view>

#include "base/ports/image.h"

namespace glintara {

// The 2D drawing context, with the same meaning as the browser's: state is
// pushed by save and popped by restore, paths are built then filled or
// stroked, colours are CSS colour texts. Gradients are made by the context
// and named by the number it returns, valid until the frame is shown.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void setTransform(double a, double b, double c, double d, double e, double f) = 0;
    virtual void translate(double x, double y) = 0;
    virtual void scale(double x, double y) = 0;
    virtual void rotate(double radians) = 0;

    virtual void globalAlpha(double a) = 0;
    virtual void fillStyle(std::string_view color) = 0;
    virtual void fillGradient(int gradient) = 0;
    virtual void strokeStyle(std::string_view color) = 0;
    virtual void lineWidth(double w) = 0;
    virtual void lineJoin(std::string_view join) = 0;
    virtual void lineCap(std::string_view cap) = 0;
    virtual void lineDash(std::span<const double> segments) = 0;
    virtual void shadow(std::string_view color, double blur, double dx, double dy) = 0;
    virtual void font(std::string_view font) = 0;
    virtual void textAlign(std::string_view align) = 0;
    virtual void textBaseline(std::string_view baseline) = 0;

    virtual int linearGradient(double x0, double y0, double x1, double y1) = 0;
    virtual int radialGradient(double x0, double y0, double r0, double x1, double y1, double r1) = 0;
    virtual int conicGradient(double startAngle, double x, double y) = 0;
    virtual void colorStop(int gradient, double at, std::string_view color) = 0;

    virtual void beginPath() = 0;
    virtual void closePath() = 0;
    virtual void moveTo(double x, double y) = 0;
    virtual void lineTo(double x, double y) = 0;
    virtual void bezierCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) = 0;
    virtual void quadraticCurveTo(double cx, double cy, double x, double y) = 0;
    virtual void rect(double x, double y, double w, double h) = 0;
    virtual void roundRect(double x, double y, double w, double h, double radius) = 0;
    virtual void arc(double x, double y, double r, double a0, double a1, bool ccw = false) = 0;
    virtual void ellipse(double x, double y, double rx, double ry, double rotation, double a0, double a1) = 0;
    virtual void fill() = 0;
    // Fills by the even-odd rule: where the path's parts overlap, a hole.
    virtual void fillEvenOdd() = 0;
    virtual void stroke() = 0;
    virtual void clip() = 0;

    virtual void fillRect(double x, double y, double w, double h) = 0;
    virtual void clearRect(double x, double y, double w, double h) = 0;
    virtual void fillText(std::string_view text, double x, double y) = 0;
    virtual void strokeText(std::string_view text, double x, double y) = 0;
    virtual void drawImage(const Image &image, double x, double y, double w, double h) = 0;
};

} // namespace glintara
