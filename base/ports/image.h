#pragma once

namespace glintara {

// A picture the platform loads in the background. Until it is ready, callers
// draw a stand-in shape instead.
class Image {
public:
    virtual ~Image() = default;
    virtual bool ready() const = 0;
    // Size in pixels; 0 until ready.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // What the platform knows this picture by; the drawing context passes it back.
    virtual int handle() const = 0;
};

} // namespace glintara
