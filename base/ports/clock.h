#pragma once
#include <functional>

namespace glintara {

// The page's single thread of time: animation frames and one-shot timers.
class Clock {
public:
    virtual ~Clock() = default;
    // Calls back once, at the next animation frame, with its time stamp in ms.
    virtual void frame(std::function<void(double nowMs)> callback) = 0;
    // Calls back once, after at least `ms` milliseconds.
    virtual void after(double ms, std::function<void()> callback) = 0;
    // Now, in ms on the frames' time stamps' scale.
    virtual double now() = 0;
};

} // namespace glintara
