/*
 * Declares a canvas and an offscreen maker that work on the browser's contexts directly.
 * ImmediateCanvas keeps no drawing state of its own: transform, styles, path and gradients live in
 * the browser's context, so two objects with the same handle affect each other's drawing.
 */
#pragma once
#include <memory>
#include <string_view>

#include "base/ports/canvas.h"
#include "base/ports/offscreen.h"

namespace glintara::web {

// A drawing context that calls the browser's canvas at once, by the 2D context's own names:
// what the recorder's replay must match. Bound to a handle of the replay's canvases.
class ImmediateCanvas : public Canvas {
public:
    // Only stores the number and touches no canvas, so the table slot may be filled afterwards, as
    // long as that happens before the first drawing call.
    explicit ImmediateCanvas(int handle) : handle_(handle) {}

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
    // The three gradient makers return an index that is good only on this canvas. Give it to
    // colorStop for each stop, then to fillGradient; a gradient without stops paints nothing.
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
    // Angles are in radians from the positive x axis. With y pointing down, going from 0 to pi
    // with ccw false passes through the bottom of the circle.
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
    // Not owned: destroying this object leaves the canvas in the table.
    int handle_;
};

// Canvases off the page that ImmediateCanvas draws into and from.
class ImmediateOffscreens : public Offscreens {
public:
    // Needs the page's canvas table to be set up already, since the new element is stored there at
    // once.
    std::unique_ptr<Offscreen> make(int width, int height) override;
};

} // namespace glintara::web
