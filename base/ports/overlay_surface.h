#pragma once
#include <functional>

#include "base/ports/canvas.h"

namespace glintara {

// A transparent canvas over the whole window that takes no input (the page's "nm-fx"), and what it
// needs to know of the window. Its drawing buffer is sized in page pixels, with no device scaling.
class OverlaySurface {
public:
    virtual ~OverlaySurface() = default;
    virtual Canvas &canvas() = 0;
    // Sets the drawing buffer to w by h pixels, which also clears it.
    virtual void size(int w, int h) = 0;
    // Hides the canvas (class "off") or shows it again.
    virtual void setOff(bool off) = 0;
    virtual double innerWidth() = 0;
    virtual double innerHeight() = 0;
    // The reduced-motion preference; false when the platform cannot tell.
    virtual bool reducedMotion() = 0;
    // Whether nothing of the overlay can be seen: the page hidden, or covered at start.
    virtual bool hidden() = 0;
    // Milliseconds on the clock of the animation frames' time stamps.
    virtual double now() = 0;
    // Called on every window resize, and whenever the page becomes visible again.
    virtual void onResize(std::function<void()> callback) = 0;
    virtual void onVisible(std::function<void()> callback) = 0;
};

} // namespace glintara
