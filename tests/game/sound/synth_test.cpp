/*
 * Drives a Synth against a fake audio device and checks what it asks for: gains, voices, noise
 * bursts and timers. Nothing sounds until unlock() or a wired gesture builds the gains; after that
 * effects feed synth.sfx and the tune feeds synth.mus. The clock stands still until a test moves
 * it, so start times can be compared with audioTime. Effects are recorded as soon as play() runs,
 * except the shuffle, which like the tune waits for timers.
 */
#include "game/sound/synth.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/audio_fake.h"

namespace glintara {
namespace {

constexpr double kStep = 60.0 / 72.0 / 2.0;

// A synth whose first gesture has already happened, music off the record.
struct Unlocked {
    FakeAudio audio;
    // Declared after audio because members are built in declaration order and the synth is handed
    // audio.
    Synth synth{audio};
    Unlocked() {
        synth.unlock();
        synth.stopMusic();
        audio.voices.clear();
    }
    // The voices and bursts one effect makes.
    void play(std::string_view name, double arg = 0) {
        // Clears the records but leaves the clock alone, so a throttled effect played twice
        // through here with no advance() between is still swallowed.
        audio.voices.clear();
        audio.bursts.clear();
        synth.play(name, arg);
    }
};

TEST(Synth, SilentAndUntouchedBeforeTheFirstGesture) {
    FakeAudio audio;
    Synth synth(audio);
    synth.play("win");
    synth.startMusic();
    synth.tone(440, 1, Wave::Sine, 0.1);
    synth.noise(0.1, 0.1, 1000);
    audio.advance(1000);
    EXPECT_FALSE(audio.opened);
    EXPECT_TRUE(audio.voices.empty());
    EXPECT_TRUE(audio.bursts.empty());
    EXPECT_TRUE(audio.timers.empty());
    EXPECT_EQ(synth.musicTimer, 0);
    EXPECT_FALSE(synth.started);
}

TEST(Synth, FirstGestureBuildsTheGraphAndStartsTheMusicOnce) {
    FakeAudio audio;
    Synth synth(audio);
    synth.wire();
    EXPECT_TRUE(audio.playback);
    ASSERT_EQ(audio.gestures.size(), 1u);

    audio.isSuspended = true;
    audio.gesture();
    // No time has passed since the gesture, so the tune's timer exists but has scheduled nothing,
    // and the one voice recorded is the click's.
    synth.play("ui"); // the first click plays its sound and starts the tune
    ASSERT_EQ(audio.gains.size(), 3u);
    EXPECT_DOUBLE_EQ(audio.gains[0].value, 0.8);
    EXPECT_EQ(audio.gains[0].into, 0);
    EXPECT_DOUBLE_EQ(audio.gains[1].value, 1);
    EXPECT_EQ(audio.gains[1].into, synth.master);
    EXPECT_DOUBLE_EQ(audio.gains[2].value, 0.22);
    EXPECT_EQ(audio.gains[2].into, synth.master);
    EXPECT_EQ(audio.resumes, 1);
    EXPECT_EQ(audio.repeatingTimers(), 1u);
    ASSERT_EQ(audio.voices.size(), 1u);
    EXPECT_DOUBLE_EQ(audio.voices[0].frequency, 740);
    EXPECT_EQ(audio.voices[0].into, synth.sfx);

    // Later gestures only resume a context the platform suspended.
    synth.stopMusic();
    // Two gestures but one more resume: the first wakes the context and the second finds it
    // running.
    audio.isSuspended = true;
    audio.gesture();
    audio.gesture();
    EXPECT_EQ(audio.gains.size(), 3u);
    EXPECT_EQ(audio.resumes, 2);
    EXPECT_EQ(audio.repeatingTimers(), 0u); // the music starts with the first unlock only
}

TEST(Synth, WithoutAnAudioContextEverythingStaysSilent) {
    FakeAudio audio;
    audio.available = false;
    Synth synth(audio);
    synth.unlock();
    synth.unlock();
    synth.play("bomb");
    synth.startMusic();
    EXPECT_TRUE(audio.gains.empty());
    EXPECT_TRUE(audio.voices.empty());
    EXPECT_TRUE(audio.bursts.empty());
    EXPECT_TRUE(audio.timers.empty());
}

TEST(Synth, ToneEnvelopeAndDelay) {
    Unlocked u;
    u.play("nope");
    ASSERT_EQ(u.audio.voices.size(), 2u);
    const Voice &second = u.audio.voices[1];
    // The effect's second tone is delayed by 0.09 s from the audio clock, which has not moved
    // since play(). It peaks 0.01 s in and has faded by 0.08 s; the voice stops 0.02 s after that,
    // so it is not cut off in mid-fade.
    double s = u.audio.audioTime + 0.09;
    EXPECT_EQ(second.wave, Wave::Square);
    EXPECT_DOUBLE_EQ(second.frequency, 200);
    EXPECT_DOUBLE_EQ(second.glideTo, 160);
    EXPECT_DOUBLE_EQ(second.start, s);
    EXPECT_DOUBLE_EQ(second.peakAt, s + 0.01);
    EXPECT_DOUBLE_EQ(second.end, s + 0.08);
    EXPECT_DOUBLE_EQ(second.stopAt, s + 0.1);
    EXPECT_DOUBLE_EQ(second.peak, 0.05);
}

// The pitch is 520 Hz times 1.122 for each chain step after the first, with the chain held between
// 1 and 8: chain 3 gives about 654.6 Hz, and 20 sounds like 8. A second voice follows 20 ms later,
// an octave above.
TEST(Synth, PopRisesWithTheChain) {
    struct Case {
        double chain, hz;
    } cases[] = {{0, 520},
                 {1, 520},
                 {2, 583.44},
                 {3, 520 * 1.122 * 1.122},
                 {8, 520 * std::pow(1.122, 7)},
                 {20, 520 * std::pow(1.122, 7)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chain);
        Unlocked u;
        u.play("pop", c.chain);
        ASSERT_EQ(u.audio.voices.size(), 2u);
        EXPECT_NEAR(u.audio.voices[0].frequency, c.hz, 1e-9);
        EXPECT_NEAR(u.audio.voices[0].glideTo, 1.5 * c.hz, 1e-9);
        EXPECT_NEAR(u.audio.voices[1].frequency, 2 * c.hz, 1e-9);
        EXPECT_NEAR(u.audio.voices[1].start, u.audio.audioTime + 0.02, 1e-12);
    }
    Unlocked top;
    top.play("pop", 8);
    EXPECT_NEAR(top.audio.voices[0].frequency, 1164, 1);
}

TEST(Synth, StarsClimb) {
    Unlocked u;
    for (int n = 0; n < 3; ++n) {
        u.play("star", n);
        ASSERT_EQ(u.audio.voices.size(), 1u);
        EXPECT_NEAR(u.audio.voices[0].frequency, 784 * std::pow(1.26, n), 1e-9);
        EXPECT_DOUBLE_EQ(u.audio.voices[0].end - u.audio.voices[0].start, 0.25);
    }
}

TEST(Synth, EveryNamedEffectSounds) {
    struct Case {
        std::string_view name;
        size_t voices, bursts;
        // For "match" it is 0 too, because that pitch is checked as a range after the loop.
        // "dragon" is no known effect and must make nothing.
        double firstHz; // 0 when the effect starts with noise only
    } cases[] = {
        {"swap", 1, 0, 420},    {"nope", 2, 0, 220}, {"pop", 2, 0, 520},   {"line", 1, 1, 1200}, {"bomb", 1, 1, 140},
        {"rainbow", 5, 1, 523}, {"make", 2, 0, 880}, {"ice", 1, 1, 1800},  {"start", 3, 0, 392}, {"win", 7, 0, 523},
        {"star", 1, 0, 784},    {"lose", 3, 0, 392}, {"ui", 1, 0, 740},    {"pick", 1, 0, 520},  {"place", 1, 1, 220},
        {"clear", 3, 1, 523},   {"gem", 2, 0, 1568}, {"combo", 4, 0, 784}, {"back", 1, 0, 330},  {"tap", 1, 1, 1200},
        {"match", 2, 1, 0},     {"hint", 1, 0, 988}, {"dragon", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Unlocked u;
        u.play(c.name);
        EXPECT_EQ(u.audio.voices.size(), c.voices);
        EXPECT_EQ(u.audio.bursts.size(), c.bursts);
        // A wrong voice count above does not end the test, so at() is used: it throws on an empty
        // list where [] would read past the end.
        if (c.firstHz > 0) { EXPECT_DOUBLE_EQ(u.audio.voices.at(0).frequency, c.firstHz); }
        for (const Voice &v : u.audio.voices) EXPECT_EQ(v.into, u.synth.sfx);
    }
    Unlocked u;
    u.play("match");
    EXPECT_GE(u.audio.voices[0].frequency, 660);
    EXPECT_LT(u.audio.voices[0].frequency, 860);
    u.play("clear", 6); // notes up to two octaves and a third above 523 Hz
    ASSERT_EQ(u.audio.voices.size(), 8u);
    EXPECT_NEAR(u.audio.voices[7].frequency, 523 * std::pow(2.0, 28 / 12.0), 1e-9);
    EXPECT_NEAR(u.audio.voices[7].start - u.audio.voices[0].start, 0.35, 1e-12);
    u.play("win");
    EXPECT_NEAR(u.audio.voices[6].start - u.audio.voices[0].start, 0.66, 1e-12);
}

TEST(Synth, NoiseFadesToSilence) {
    Unlocked u;
    u.play("bomb");
    ASSERT_EQ(u.audio.bursts.size(), 1u);
    const Burst &b = u.audio.bursts[0];
    EXPECT_EQ(b.samples.size(), 12000u); // 0.25 s at 48 kHz
    EXPECT_DOUBLE_EQ(b.centre, 600);
    EXPECT_DOUBLE_EQ(b.quality, 0.8);
    EXPECT_DOUBLE_EQ(b.level, 0.3);
    EXPECT_EQ(b.into, u.synth.sfx);
    double first = 0, last = 0; // loudness of the first and the last thousand samples
    for (size_t i = 0; i < b.samples.size(); ++i) {
        // The limit falls in a straight line from 1 towards 0, so sample 6000 of 12000 may reach
        // 0.5 at most; 1e-6 allows for rounding.
        ASSERT_LE(std::abs(b.samples[i]), 1.0 - static_cast<double>(i) / b.samples.size() + 1e-6);
        if (i < 1000) first += std::abs(b.samples[i]);
        if (i >= 11000) last += std::abs(b.samples[i]);
    }
    // The limit averages about 0.96 over the first thousand samples and 0.04 over the last, a
    // ratio near 23, so a factor of 10 leaves room for random samples.
    EXPECT_GT(first, 10 * last);
}

TEST(Synth, ThrottlesIceAndMatch) {
    Unlocked u;
    u.audio.voices.clear();
    // Goes to the synth directly, as u.play() would clear the earlier records. Each ice that
    // sounds makes one voice and one burst, so two of each mean that two of the three calls got
    // through.
    u.synth.play("ice"); // t = 0
    u.audio.advance(30);
    u.synth.play("ice"); // 30 ms later: swallowed
    u.audio.advance(40);
    u.synth.play("ice"); // 70 ms after the first: sounds
    EXPECT_EQ(u.audio.voices.size(), 2u);
    EXPECT_EQ(u.audio.bursts.size(), 2u);

    u.audio.voices.clear();
    u.synth.play("match");
    u.synth.play("match");
    u.audio.advance(40);
    u.synth.play("match");
    EXPECT_EQ(u.audio.voices.size(), 4u);
}

TEST(Synth, ShuffleRattlesOnPageTimers) {
    Unlocked u;
    u.play("shuffle");
    EXPECT_TRUE(u.audio.bursts.empty());
    u.audio.advance(300);
    ASSERT_EQ(u.audio.bursts.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        EXPECT_DOUBLE_EQ(u.audio.bursts[k].centre, 2000 + 150 * k);
        EXPECT_EQ(u.audio.bursts[k].samples.size(), 1920u);
    }
    EXPECT_NEAR(u.audio.bursts[7].start - u.audio.bursts[0].start, 0.28, 1e-9);
}

TEST(Music, FirstBarOfTheTune) {
    FakeAudio audio;
    Synth synth(audio);
    double t0 = audio.audioTime;
    synth.unlock();
    audio.advance(60); // first tick
    ASSERT_FALSE(audio.voices.empty());
    const Voice &bass = audio.voices[0];
    EXPECT_NEAR(bass.frequency, 55, 1e-9);
    EXPECT_EQ(bass.wave, Wave::Triangle);
    EXPECT_DOUBLE_EQ(bass.peak, 0.5);
    EXPECT_NEAR(bass.start, t0 + 0.1, 1e-9);
    EXPECT_NEAR(bass.end - bass.start, 1.8 * kStep, 1e-9);
    EXPECT_EQ(bass.into, synth.mus);
    EXPECT_NEAR(audio.voices[1].frequency, 440, 1e-9); // A, an octave up
    EXPECT_DOUBLE_EQ(audio.voices[1].peak, 0.16);
    for (const Voice &v : audio.voices) {
        EXPECT_LT(v.start, audio.audioTime + 0.25); // nothing beyond the look-ahead
        EXPECT_DOUBLE_EQ(v.glideTo, 0);
    }

    // Four chords of eight steps: bass on even steps, arpeggio on every step.
    audio.advance(32 * kStep * 1000);
    std::vector<double> bassHz, arpHz;
    // Sorts by wave: at the starting intensity the triangle voices are the bass and the others the
    // arpeggio. A chord's eight steps hold four bass notes, so chord k begins at bassHz[4 * k].
    for (const Voice &v : audio.voices) (v.wave == Wave::Triangle ? bassHz : arpHz).push_back(v.frequency);
    ASSERT_GE(arpHz.size(), 32u);
    ASSERT_GE(bassHz.size(), 16u);
    // Equal temperament with note 69 at 440 Hz and 12 notes to the octave. The bass plays 24 notes
    // below its chord's root, so 57 - 24 = 33 gives 55 Hz.
    auto hz = [](int note) { return 440 * std::pow(2.0, (note - 69) / 12.0); };
    EXPECT_NEAR(bassHz[4], hz(62 - 24), 1e-9);  // D minor
    EXPECT_NEAR(bassHz[8], hz(55 - 24), 1e-9);  // G major
    EXPECT_NEAR(bassHz[12], hz(60 - 24), 1e-9); // C major
    EXPECT_NEAR(bassHz[16], hz(57 - 24), 1e-9); // and round again
    const int arp[8] = {0, 1, 2, 1, 2, 1, 0, 2};
    const int aMinor[3] = {57, 60, 64};
    // Each step picks a chord note and lifts it an octave: step 3 takes arp[3] = 1, note 60 + 12 =
    // 72, about 523 Hz.
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(arpHz[i], hz(aMinor[arp[i]] + 12), 1e-9) << i;
    EXPECT_NEAR(audio.voices.back().start - audio.voices.front().start, (synth.step - 1) * kStep, 1e-6);
}

// Each tick schedules exactly the steps that start within the next quarter second.
TEST(Music, LooksAQuarterSecondAhead) {
    FakeAudio audio;
    Synth synth(audio);
    synth.unlock();
    for (int tick = 0; tick < 60; ++tick) {
        audio.advance(60);
        // nextNote is the first step not yet scheduled, so it lies at or past the edge of the
        // window, while the step before it lies inside. One step too many fails the second check,
        // one too few the first.
        ASSERT_GE(synth.nextNote, audio.audioTime + 0.25) << tick;
        ASSERT_LT(synth.nextNote - kStep, audio.audioTime + 0.25) << tick;
    }
}

TEST(Music, IntensityAddsAnUpperVoice) {
    FakeAudio audio;
    Synth synth(audio);
    synth.setIntensity(1);
    synth.unlock();
    audio.advance(8 * kStep * 1000);
    int upper = 0;
    for (const Voice &v : audio.voices) {
        if (v.wave != Wave::Sine) continue;
        if (std::abs(v.peak - 0.1) < 1e-12) ++upper;
        else EXPECT_DOUBLE_EQ(v.peak, 0.22); // the arpeggio grows louder too
    }
    // Step 8, in the next chord, may already be scheduled by the look-ahead, but that chord's own
    // step 2 is still out of reach, so the count stays at 2.
    EXPECT_EQ(upper, 2); // steps 2 and 6 of the first chord
}

TEST(Music, CatchesUpAfterAStall) {
    FakeAudio audio;
    Synth synth(audio);
    synth.unlock();
    audio.advance(60);
    int steps = synth.step;
    // Moves the audio clock without running timers. Two seconds span 4.8 steps, so the late tick
    // must place at least 4 more and end past the window again.
    audio.audioTime += 2; // the page timer slept for two seconds
    synth.schedule();
    EXPECT_GE(synth.step, steps + static_cast<int>(2 / kStep));
    EXPECT_GE(synth.nextNote, audio.audioTime + 0.25);
}

TEST(Music, SwitchesWithTheSettings) {
    FakeAudio audio;
    Synth synth(audio);
    synth.unlock();
    audio.advance(200);

    // Effects off keeps the tune going.
    synth.setSound(false);
    audio.voices.clear();
    synth.play("win");
    audio.advance(1000);
    EXPECT_FALSE(audio.voices.empty());
    for (const Voice &v : audio.voices) EXPECT_EQ(v.into, synth.mus);

    // Music off stops at once; on again waits for the next start.
    synth.setMusic(false);
    EXPECT_EQ(audio.repeatingTimers(), 0u);
    synth.setMusic(true);
    audio.voices.clear();
    audio.advance(2000);
    EXPECT_TRUE(audio.voices.empty());
    synth.startMusic();
    synth.startMusic(); // a second start does not double the tune
    EXPECT_EQ(audio.repeatingTimers(), 1u);
    audio.advance(60);
    ASSERT_FALSE(audio.voices.empty());
    EXPECT_NEAR(audio.voices[0].frequency, 55, 1e-9); // from the top
    // The tune was restarted 60 ms before the present clock, and its first note lies 0.1 s after
    // that restart.
    EXPECT_NEAR(audio.voices[0].start, audio.audioTime - 0.06 + 0.1, 1e-9);

    // Music off before the first gesture: the gesture starts nothing.
    FakeAudio quiet;
    Synth muted(quiet);
    muted.setMusic(false);
    muted.unlock();
    quiet.advance(1000);
    EXPECT_TRUE(quiet.voices.empty());
}

} // namespace
} // namespace glintara
