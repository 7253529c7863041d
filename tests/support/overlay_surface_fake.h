/*
 * Stands in for the overlay's window and drawing buffer, so a test can drive an overlay without a
 * browser. The overlay's calls land in plain fields the test reads, and its questions are answered
 * from fields the test sets. Callbacks are kept until the test fires them.
 */
#pragma once
#include <functional>

#include "base/ports/overlay_surface.h"
#include "tests/support/canvas_fake.h"

namespace glintara {

// A window whose size, preference and visibility the test sets; resize and
// visible fire the page's events.
class FakeOverlaySurface : public OverlaySurface {
public:
    FakeCanvas drawn;
    int w = 0, h = 0; // the drawing buffer
    // Counts calls to size(), so a repeat with unchanged dimensions still shows.
    int sized = 0;
    bool off = false;
    double W = 1280, H = 720;
    bool reduce = false, isHidden = false;
    double nowMs = 0;
    std::function<void()> resized, visible;

    Canvas &canvas() override { return drawn; }
    void size(int width, int height) override {
        w = width;
        h = height;
        ++sized;
    }
    void setOff(bool value) override { off = value; }
    double innerWidth() override { return W; }
    double innerHeight() override { return H; }
    bool reducedMotion() override { return reduce; }
    bool hidden() override { return isHidden; }
    double now() override { return nowMs; }
    void onResize(std::function<void()> callback) override { resized = std::move(callback); }
    void onVisible(std::function<void()> callback) override { visible = std::move(callback); }

    // The new size is stored before the callback runs, so a handler that asks for innerWidth()
    // already gets it.
    void resize(double width, double height) {
        W = width;
        H = height;
        if (resized) resized();
    }
};

} // namespace glintara
