#pragma once
#include <map>
#include <string>
#include <string_view>

#include "base/ports/audio.h"
#include "engine/rng.h"

namespace glintara {

// All of the game's sound: named effects built from tones and noise bursts,
// and an endless four-chord tune. Silent until the first gesture unlocks it.
class Synth {
public:
    explicit Synth(AudioPort &port);

    // Unlocks on every pointer press, key press and touch on the window.
    void wire();
    void unlock();
    void setSound(bool on);
    void setMusic(bool on);
    void play(std::string_view name, double arg = 0);
    void startMusic();
    void stopMusic();
    void setIntensity(double value);

    void tone(double frequency, double duration, Wave wave, double peak, double glideTo = 0, double delay = 0);
    void tone(double frequency, double duration, Wave wave, double peak, double glideTo, double delay, AudioNode into);
    void noise(double duration, double level, double centre);
    bool throttle(std::string_view name, double ms);
    // One tick of the music timer: schedules every step due within the look-ahead.
    void schedule();
    double random(); // [0, 1), for noise and the "match" pitch

    bool ctx = false;
    AudioNode master = 0;
    AudioNode sfx = 0;
    AudioNode mus = 0;
    bool sound = true;
    bool music = true;
    std::map<std::string, double, std::less<>> last;
    int musicTimer = 0;
    double nextNote = 0;
    int step = 0;
    double intensity = 0;
    bool started = false;

private:
    AudioPort &port_;
    Rng rng_{0x5eed};
};

} // namespace glintara
