#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "base/ports/audio.h"

namespace glintara {

// An audio graph that records every voice and burst it is asked to play, with
// an audio clock and a page clock that move together only when told to.
class FakeAudio : public AudioPort {
public:
    struct Gain {
        double value;
        AudioNode into;
    };
    struct Timer {
        int id;
        double period; // 0 for a one-shot timer
        double due;
        std::function<void()> run;
    };

    bool available = true; // whether the platform has an audio context
    bool opened = false;
    bool isSuspended = false;
    int resumes = 0;
    double audioTime = 5;  // seconds
    double pageMs = 10000; // milliseconds
    double rate = 48000;
    std::vector<Gain> gains; // node id n is gains[n - 1]
    std::vector<Voice> voices;
    std::vector<Burst> bursts;
    std::vector<Timer> timers;
    int nextTimer = 1;
    bool playback = false;
    std::vector<std::function<void()>> gestures;

    bool open() override { return opened = available; }
    bool suspended() override { return isSuspended; }
    void resume() override {
        ++resumes;
        isSuspended = false;
    }
    double now() override { return audioTime; }
    double sampleRate() override { return rate; }
    AudioNode gain(double value, AudioNode into) override {
        gains.push_back({value, into});
        return static_cast<AudioNode>(gains.size());
    }
    void play(const Voice &voice) override { voices.push_back(voice); }
    void play(const Burst &burst) override { bursts.push_back(burst); }

    double clockMs() override { return pageMs; }
    int every(double ms, std::function<void()> tick) override {
        timers.push_back({nextTimer, ms, pageMs + ms, std::move(tick)});
        return nextTimer++;
    }
    void cancel(int timer) override {
        std::erase_if(timers, [&](const Timer &t) { return t.id == timer; });
    }
    void after(double ms, std::function<void()> run) override {
        timers.push_back({nextTimer++, 0, pageMs + ms, std::move(run)});
    }

    void declarePlayback() override { playback = true; }
    void onGesture(std::function<void()> gesture) override { gestures.push_back(std::move(gesture)); }

    // Moves both clocks forward by `ms`, running each timer as it falls due.
    void advance(double ms) {
        double target = pageMs + ms;
        for (;;) {
            auto next = std::min_element(timers.begin(), timers.end(),
                                         [](const Timer &a, const Timer &b) { return a.due < b.due; });
            if (next == timers.end() || next->due > target) break;
            moveTo(next->due);
            std::function<void()> run = next->run;
            if (next->period > 0) next->due += next->period;
            else timers.erase(next);
            run();
        }
        moveTo(target);
    }

    void gesture() {
        for (auto &g : gestures) g();
    }

    size_t repeatingTimers() const {
        return std::count_if(timers.begin(), timers.end(), [](const Timer &t) { return t.period > 0; });
    }

private:
    void moveTo(double ms) {
        audioTime += (ms - pageMs) / 1000;
        pageMs = ms;
    }
};

} // namespace glintara
