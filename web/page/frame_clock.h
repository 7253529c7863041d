#pragma once
#include <emscripten.h>

#include <functional>
#include <vector>

#include "web/adapters/canvas.h"
#include "web/adapters/clock.h"

namespace glintara::web {

// Animation frames that replay the frame's drawing once the callback has drawn,
// and time the frames that draw something (with their time stamps, so the shell's
// and the overlay's parts of one frame can be added up).
class FrameClock : public Clock {
public:
    std::function<bool()> drawing; // whether the coming frame draws
    bool timing = false;
    std::vector<double> frameMs, frameAt;

    void frame(std::function<void(double)> callback) override {
        clock_.frame([this, callback = std::move(callback)](double now) {
            bool timed = timing && drawing && drawing();
            double start = emscripten_get_now();
            callback(now);
            Recorder::get().flush();
            if (!timed) return;
            frameMs.push_back(emscripten_get_now() - start);
            frameAt.push_back(now);
        });
    }
    // What a timer draws is replayed as it ends, so the browser's next frame only hands it over.
    void after(double ms, std::function<void()> callback) override {
        clock_.after(ms, [callback = std::move(callback)] {
            callback();
            Recorder::get().flush();
        });
    }
    double now() override { return clock_.now(); }

private:
    WebClock clock_;
};

} // namespace glintara::web
