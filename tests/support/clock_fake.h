#pragma once
#include <algorithm>
#include <functional>
#include <vector>

#include "base/ports/clock.h"

namespace glintara {

// Page time that moves only when told: one animation frame every 16 ms, running every callback
// asked for before it, and one-shot timers run in the order they fall due.
class FakeClock : public Clock {
public:
    struct Timer {
        double due;
        int order;
        std::function<void()> run;
    };
    double nowMs = 0;
    std::vector<std::function<void(double)>> pendingFrames;
    std::vector<Timer> timers;
    int order = 0;

    void frame(std::function<void(double)> callback) override { pendingFrames.push_back(std::move(callback)); }
    void after(double ms, std::function<void()> callback) override {
        timers.push_back({nowMs + ms, order++, std::move(callback)});
    }
    double now() override { return nowMs; }

    // Moves time forward by `ms`, running frames and timers as they come.
    void advance(double ms, double frameMs = 16) {
        double target = nowMs + ms;
        double nextFrame = nowMs + frameMs;
        for (;;) {
            auto next = std::min_element(timers.begin(), timers.end(), [](const Timer &a, const Timer &b) {
                return a.due < b.due || (a.due == b.due && a.order < b.order);
            });
            double timerAt = next == timers.end() ? target + 1 : next->due;
            if (std::min(timerAt, nextFrame) > target) break;
            if (timerAt <= nextFrame) {
                nowMs = timerAt;
                auto run = std::move(next->run);
                timers.erase(next);
                run();
            } else {
                nowMs = nextFrame;
                nextFrame += frameMs;
                for (auto &callback : std::exchange(pendingFrames, {}))
                    if (callback) callback(nowMs);
            }
        }
        nowMs = target;
    }
};

} // namespace glintara
