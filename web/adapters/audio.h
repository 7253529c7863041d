#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "base/ports/audio.h"

namespace glintara::web {

// The Web Audio graph, the page clock and page timers.
class WebAudio : public AudioPort {
public:
    // With `inspect`, the page publishes `m3audio` so a browser test can see
    // what was scheduled: the context, and counts of voices and bursts per node.
    explicit WebAudio(bool inspect = false);
    WebAudio(const WebAudio &) = delete;
    WebAudio &operator=(const WebAudio &) = delete;

    // With the inspection on, `m3audio.play(name, arg)` calls `play`, so a
    // browser test can sound every effect without playing for it.
    void publishPlayer(std::function<void(std::string_view name, double arg)> play);

    bool open() override;
    bool suspended() override;
    void resume() override;
    double now() override;
    double sampleRate() override;
    AudioNode gain(double value, AudioNode into) override;
    void play(const Voice &voice) override;
    void play(const Burst &burst) override;

    double clockMs() override;
    int every(double ms, std::function<void()> tick) override;
    void cancel(int timer) override;
    void after(double ms, std::function<void()> run) override;

    void declarePlayback() override;
    void onGesture(std::function<void()> gesture) override;

private:
    static void playNamed(void *self, double arg);

    bool inspect_;
    std::function<void(std::string_view, double)> player_;
    std::array<char, 32> playerName_{};
    std::map<int, std::unique_ptr<std::function<void()>>> timers_;
    std::vector<std::unique_ptr<std::function<void()>>> gestures_;
};

} // namespace glintara::web
