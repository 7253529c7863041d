#pragma once
#include <memory>

#include "base/ports/canvas.h"
#include "base/ports/image.h"

namespace glintara {

// A canvas that is not on the page: drawn into once, then drawn as a picture.
class Offscreen : public Image {
public:
    virtual Canvas &context() = 0;
};

class Offscreens {
public:
    virtual ~Offscreens() = default;
    virtual std::unique_ptr<Offscreen> make(int width, int height) = 0;
};

} // namespace glintara
