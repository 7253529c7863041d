/*
 * Plays the game's effects and its looping tune through an AudioPort. unlock() opens the port on a
 * gesture and builds the gains: effects and music each feed a master, so their levels are set
 * apart. play() finds an effect by name, and the effect calls tone() and noise(), which hand
 * finished voices and bursts to the port. Music runs on a repeating timer whose schedule() queues
 * notes slightly ahead of the audio clock. Until ctx is set, these calls make no sound.
 */
#include "game/sound/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace glintara {
namespace {

constexpr double kStep = 60.0 / 72.0 / 2.0; // eighth notes at 72 beats per minute
// Seconds of music queued ahead. It is about four timer periods of 60 ms, so a tick that comes
// somewhat late still finds the coming notes queued.
constexpr double kLookAhead = 0.25;
constexpr double kTimerMs = 60;

// A minor, D minor, G major, C major as note numbers; each holds for 8 steps.
constexpr std::array<std::array<int, 3>, 4> kChords{{{57, 60, 64}, {62, 65, 69}, {55, 59, 62}, {60, 64, 67}}};
// Which of the chord's three notes each of the eight steps plays.
constexpr std::array<int, 8> kArpeggio{0, 1, 2, 1, 2, 1, 0, 2};

// Equal temperament around note 69 at 440 Hz: twelve numbers make an octave, so note 57 is 220 Hz.
double noteHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

using Effect = void (*)(Synth &s, double arg);

// Plays the notes one after another, each starting `gap` seconds after the one before. With
// glideToSelf the glide target is the note's own pitch; otherwise 0 is passed, the same as
// tone()'s default.
void chime(Synth &s, std::initializer_list<double> notes, double duration, Wave wave, double peak, double gap,
           bool glideToSelf) {
    double k = 0;
    for (double f : notes) s.tone(f, duration, wave, peak, glideToSelf ? f : 0, gap * k++);
}

// Built once, on first use. The entries are plain function pointers, so the lambdas capture
// nothing and get the Synth as a parameter.
const std::map<std::string_view, Effect> &effects() {
    static const std::map<std::string_view, Effect> table{
        {"swap", [](Synth &s, double) { s.tone(420, 0.06, Wave::Sine, 0.08, 620); }},
        {"nope",
         [](Synth &s, double) {
             s.tone(220, 0.08, Wave::Square, 0.05, 180);
             s.tone(200, 0.08, Wave::Square, 0.05, 160, 0.09);
         }},
        {"pop",
         [](Synth &s, double chain) {
             // Each link of a chain raises the pitch by 12.2 per cent, from 520 Hz at chain 1 to
             // about 1164 Hz at chain 8, where it stops rising. The default argument 0 counts as
             // 1.
             double f = 520 * std::pow(1.122, std::clamp(chain, 1.0, 8.0) - 1);
             s.tone(f, 0.09, Wave::Sine, 0.13, 1.5 * f);
             s.tone(2 * f, 0.05, Wave::Triangle, 0.05, 2.5 * f, 0.02);
         }},
        {"make",
         [](Synth &s, double) {
             s.tone(880, 0.1, Wave::Triangle, 0.1, 1.2 * 880);
             s.tone(1320, 0.1, Wave::Triangle, 0.1, 1.2 * 1320, 0.05);
         }},
        {"line",
         [](Synth &s, double) {
             s.noise(0.18, 0.18, 3000);
             s.tone(1200, 0.18, Wave::Sawtooth, 0.04, 300);
         }},
        {"bomb",
         [](Synth &s, double) {
             s.tone(140, 0.3, Wave::Sine, 0.3, 40);
             s.noise(0.25, 0.3, 600);
         }},
        {"rainbow",
         [](Synth &s, double) {
             chime(s, {523, 659, 784, 1047, 1319}, 0.12, Wave::Triangle, 0.1, 0.05, true);
             s.noise(0.4, 0.12, 5000);
         }},
        {"ice",
         [](Synth &s, double) {
             if (!s.throttle("ice", 60)) return;
             s.noise(0.08, 0.15, 6000);
             s.tone(1800, 0.05, Wave::Sine, 0.05, 2400);
         }},
        {"star",
         [](Synth &s, double n) {
             // Each step of n goes up by close to four semitones: 784 Hz for 0, about 988 for 1,
             // about 1245 for 2.
             double f = 784 * std::pow(1.26, n);
             s.tone(f, 0.25, Wave::Triangle, 0.15, f);
         }},
        {"start",
         [](Synth &s, double) {
             chime(s, {392, 523, 659}, 0.12, Wave::Triangle, 0.1, 0.07, true);
         }},
        {"pick", [](Synth &s, double) { s.tone(520, 0.05, Wave::Triangle, 0.06, 700); }},
        {"place",
         [](Synth &s, double) {
             s.noise(0.05, 0.3, 900);
             s.tone(220, 0.07, Wave::Sine, 0.12, 160);
         }},
        {"clear",
         [](Synth &s, double a) {
             static constexpr int steps[] = {0, 4, 7, 12, 16, 19, 24, 28};
             // The limits keep k inside the eight steps: 1 plays steps[0] to steps[2], and 6 or
             // more plays up to steps[7].
             int m = static_cast<int>(std::min(6.0, std::max(1.0, a)));
             for (int k = 0; k <= m + 1; ++k)
                 s.tone(523 * std::pow(2.0, steps[k] / 12.0), 0.16, Wave::Triangle, 0.09, 0, 0.05 * k);
             s.noise(0.15, 0.2, 3000);
         }},
        {"gem",
         [](Synth &s, double) {
             s.tone(1568, 0.1, Wave::Sine, 0.08, 2093);
             s.tone(2637, 0.12, Wave::Sine, 0.05, 0, 0.06);
         }},
        {"combo",
         [](Synth &s, double) {
             chime(s, {784, 988, 1175, 1568}, 0.12, Wave::Square, 0.035, 0.045, false);
         }},
        {"back", [](Synth &s, double) { s.tone(330, 0.08, Wave::Triangle, 0.06, 250); }},
        {"tap",
         [](Synth &s, double) {
             s.noise(0.03, 0.2, 3200);
             s.tone(1200, 0.03, Wave::Triangle, 0.04);
         }},
        {"match",
         [](Synth &s, double) {
             if (!s.throttle("match", 40)) return;
             double f = 660 + 200 * s.random();
             s.noise(0.05, 0.25, 2600);
             s.tone(f, 0.15, Wave::Sine, 0.12, 1.5 * f);
             s.tone(2 * f, 0.1, Wave::Triangle, 0.04, 0, 0.05);
         }},
        {"hint", [](Synth &s, double) { s.tone(988, 0.12, Wave::Sine, 0.08, 1319); }},
        {"ui", [](Synth &s, double) { s.tone(740, 0.05, Wave::Triangle, 0.07); }},
        {"lose",
         [](Synth &s, double) {
             chime(s, {392, 330, 262}, 0.3, Wave::Triangle, 0.1, 0.16, false);
         }},
        {"win",
         [](Synth &s, double) {
             chime(s, {523, 659, 784, 1047, 784, 1047, 1319}, 0.25, Wave::Triangle, 0.13, 0.11, false);
         }},
    };
    return table;
}

} // namespace

Synth::Synth(AudioPort &port) : port_(port) {}

// The callback holds `this`, so the Synth has to stay in place for as long as the port may call
// it.
void Synth::wire() {
    port_.declarePlayback();
    port_.onGesture([this] { unlock(); });
}

// May run on every gesture: the port is opened and the gains made only once, but a suspended port
// is resumed each time. A failed open leaves ctx false, so the next gesture tries again.
void Synth::unlock() {
    if (!ctx) {
        if (!port_.open()) return; // no audio on this platform: stay silent
        ctx = true;
        // The master comes first because the other two are connected to it.
        master = port_.gain(0.8, 0);
        sfx = port_.gain(1, master);
        mus = port_.gain(0.22, master);
    }
    if (port_.suspended()) port_.resume();
    // The first successful unlock starts the music. Later gestures do not, so music stopped on
    // purpose stays stopped.
    if (!started) {
        started = true;
        startMusic();
    }
}

void Synth::setSound(bool on) { sound = on; }

void Synth::setMusic(bool on) {
    music = on;
    if (!on) stopMusic(); // turning it on waits for the next startMusic()
}

void Synth::setIntensity(double value) { intensity = value; }

void Synth::play(std::string_view name, double arg) {
    // The sound switch is tested here and not in tone(), which the music uses too; so the tune
    // plays on with effects off. An unknown name is silently ignored.
    if (!sound || !ctx) return;
    // noise() has no delay of its own, so timers space the bursts, at 0 to 280 ms with centres
    // from 2000 to 3050.
    if (name == "shuffle") {
        // A rattle of eight bursts on page timers, each a little higher.
        for (int k = 0; k < 8; ++k) port_.after(40 * k, [this, k] { noise(0.04, 0.2, 2000 + 150 * k); });
        return;
    }
    auto found = effects().find(name);
    if (found != effects().end()) found->second(*this, arg);
}

void Synth::tone(double frequency, double duration, Wave wave, double peak, double glideTo, double delay) {
    tone(frequency, duration, wave, peak, glideTo, delay, sfx);
}

void Synth::tone(double frequency, double duration, Wave wave, double peak, double glideTo, double delay,
                 AudioNode into) {
    if (!ctx) return;
    double s = port_.now() + delay;
    Voice v;
    v.wave = wave;
    v.frequency = frequency;
    v.glideTo = glideTo;
    v.start = s;
    // The peak comes 10 ms after the start whatever the duration, and the voice is stopped 20 ms
    // after its end.
    v.peakAt = s + 0.01;
    v.end = s + duration;
    v.stopAt = s + duration + 0.02;
    v.peak = peak;
    v.into = into;
    port_.play(v);
}

void Synth::noise(double duration, double level, double centre) {
    if (!ctx) return;
    size_t n = static_cast<size_t>(std::floor(port_.sampleRate() * duration));
    Burst b;
    b.samples.resize(n);
    // White noise that fades in a straight line from full strength to almost nothing. At 48000
    // samples a second, 0.25 s takes 12000 samples, each drawing one random number.
    for (size_t i = 0; i < n; ++i)
        b.samples[i] = static_cast<float>((random() * 2 - 1) * (1 - static_cast<double>(i) / n));
    b.start = port_.now();
    b.centre = centre;
    b.quality = 0.8;
    b.level = level;
    b.into = sfx;
    port_.play(b);
}

// True when `ms` have passed since this name was last let through. A refused call does not move
// the stored time, so steady calls still get through once per interval.
bool Synth::throttle(std::string_view name, double ms) {
    double now = port_.clockMs();
    auto found = last.find(name);
    double before = found == last.end() ? 0 : found->second;
    if (now - before < ms) return false;
    last[std::string(name)] = now;
    return true;
}

void Synth::startMusic() {
    // A nonzero musicTimer means the tune is already running; a second timer would make two ticks
    // work on the same steps.
    if (!ctx || !music || musicTimer != 0) return;
    // A short lead, so that the first note is still ahead when the first tick comes. Each start
    // begins again at the first chord.
    nextNote = port_.now() + 0.1;
    step = 0;
    musicTimer = port_.every(kTimerMs, [this] { schedule(); });
}

// Ends the queueing only: notes already handed to the port are not called back.
void Synth::stopMusic() {
    if (musicTimer == 0) return;
    port_.cancel(musicTimer);
    musicTimer = 0;
}

void Synth::schedule() {
    if (!ctx) return;
    double now = port_.now();
    // Usually queues one step or none, as a step lasts about 0.417 s. If now is 10.06 and nextNote
    // 10.1, that step is queued with a delay of 0.04 and the next, near 10.52, waits for a later
    // tick.
    while (nextNote < now + kLookAhead) {
        const std::array<int, 3> &chord = kChords[(step / 8) % 4];
        int i = step % 8;
        double delay = nextNote - now;
        // Bass on every second step, the chord's first note two octaves down: 57 becomes 33, which
        // is 55 Hz.
        if (i % 2 == 0) tone(noteHz(chord[0] - 24), 1.8 * kStep, Wave::Triangle, 0.5, 0, delay, mus);
        tone(noteHz(chord[kArpeggio[i]] + 12), 1.6 * kStep, Wave::Sine, 0.16 + 0.06 * intensity, 0, delay, mus);
        // Above intensity 0.4 a high note joins on steps 2 and 6 of each chord, between the bass
        // notes of steps 0 and 4.
        if (intensity > 0.4 && i % 4 == 2) tone(noteHz(chord[2] + 24), 0.6 * kStep, Wave::Sine, 0.1, 0, delay, mus);
        nextNote += kStep;
        step += 1;
    }
}

double Synth::random() { return rng_.next(); }

} // namespace glintara
