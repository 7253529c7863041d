#pragma once
#include <functional>

#include "base/ports/overlay_surface.h"
#include "web/adapters/canvas.h"

namespace glintara::web {

// The page's "nm-fx" canvas, made and appended to the body when this is made; drawn
// through the frame's replay like the other canvases. One per page.
class WebOverlaySurface : public OverlaySurface {
public:
    WebOverlaySurface();
    Canvas &canvas() override { return canvas_; }
    void size(int w, int h) override;
    void setOff(bool off) override;
    double innerWidth() override;
    double innerHeight() override;
    bool reducedMotion() override;
    bool hidden() override;
    double now() override;
    void onResize(std::function<void()> callback) override;
    void onVisible(std::function<void()> callback) override;

private:
    int handle_;
    WebCanvas canvas_;
};

} // namespace glintara::web
