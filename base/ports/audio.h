#pragma once
#include <functional>
#include <vector>

namespace glintara {

enum class Wave { Sine, Square, Triangle, Sawtooth };

// A node of the audio graph that others can feed: 0 is the output, other ids
// are gain nodes made by AudioPort::gain.
using AudioNode = int;

// Exponential ramps cannot start or end at zero; this is the silent floor.
inline constexpr double kSilence = 0.0001;

// One oscillator through its own gain node. The gain is kSilence at `start`,
// ramps exponentially to `peak` at `peakAt` and back to kSilence at `end`; the
// frequency ramps exponentially to `glideTo` by `end` when it is non-zero.
// The oscillator runs from `start` to `stopAt`. Times are on the audio clock.
struct Voice {
    Wave wave = Wave::Sine;
    double frequency = 440;
    double glideTo = 0;
    double start = 0;
    double peakAt = 0;
    double end = 0;
    double stopAt = 0;
    double peak = 0;
    AudioNode into = 0;
};

// A one-channel buffer played once through a band-pass filter and a gain node
// of constant `level`.
struct Burst {
    std::vector<float> samples;
    double start = 0;
    double centre = 1000;
    double quality = 0.8;
    double level = 0;
    AudioNode into = 0;
};

// The page's audio synthesis graph together with the page clock and timers the
// sequencer runs on. No audio context exists until open() succeeds.
class AudioPort {
public:
    virtual ~AudioPort() = default;
    // Creates the audio context; false when the platform has none.
    virtual bool open() = 0;
    virtual bool suspended() = 0;
    virtual void resume() = 0;
    // The audio clock, seconds.
    virtual double now() = 0;
    virtual double sampleRate() = 0;
    // A new gain node at `value`, feeding `into`.
    virtual AudioNode gain(double value, AudioNode into) = 0;
    virtual void play(const Voice &voice) = 0;
    virtual void play(const Burst &burst) = 0;

    // The high-resolution page clock, milliseconds.
    virtual double clockMs() = 0;
    // A repeating page timer; its id is never 0.
    virtual int every(double ms, std::function<void()> tick) = 0;
    virtual void cancel(int timer) = 0;
    virtual void after(double ms, std::function<void()> run) = 0;

    // Asks the platform to treat the page's audio as media playback, where it can.
    virtual void declarePlayback() = 0;
    // Calls `gesture` on every pointer press, key press and touch end on the
    // window (capturing, passive), from now on.
    virtual void onGesture(std::function<void()> gesture) = 0;
};

} // namespace glintara
