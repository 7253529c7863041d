#pragma once
#include "base/ports/clock.h"

namespace glintara::web {

// Animation frames and timers of the browser.
class WebClock : public Clock {
public:
    void frame(std::function<void(double nowMs)> callback) override;
    void after(double ms, std::function<void()> callback) override;
    double now() override;
};

} // namespace glintara::web
