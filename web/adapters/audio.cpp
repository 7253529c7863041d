/*
 * Carries the game's sound requests to the browser's Web Audio API and brings timers and user
 * gestures back. C++ names a JS node by its index in a list, so no JS object crosses the border;
 * callbacks cross as a function pointer plus a data pointer whose target must still be alive when
 * called. The constructor sets up the shared JS state, and open() must succeed before anything
 * that uses the context, such as making gains or reading its time.
 */
#include "web/adapters/audio.h"

#include <cstdint>

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

// clang-format off
// The graph lives on the JS side: node 0 is the output, then the gain nodes in
// the order they were made. Every call is guarded, since a throwing audio call
// must never unwind through the game's frames.
EM_JS(void, glintara_audio_init, (int inspect), {
    var stats = { ctx: null, voices: 0, bursts: 0, perNode: {} };
    Module.m3synth = { ctx: null, nodes: [], stats: stats };
    if (inspect) globalThis.m3audio = stats;
});

// Returns 0 both when the browser has no Web Audio and when creating the context throws. Opening
// again starts a new node list, so indices from an earlier context no longer hold.
EM_JS(int, glintara_audio_open, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
        var a = Module.m3synth;
        // The same context goes into the stats object, which is what an inspecting page sees as
        // m3audio.
        a.ctx = a.stats.ctx = new Context();
        a.nodes = [a.ctx.destination];
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, glintara_audio_suspended, (), { return Module.m3synth.ctx.state === 'suspended' ? 1 : 0; });

EM_JS(void, glintara_audio_resume, (), {
    try {
        // resume() reports failure through a promise, which the try block does not see, so the
        // rejection needs its own catch.
        Module.m3synth.ctx.resume().catch(function() {});
    } catch (e) {
    }
});

EM_JS(double, glintara_audio_now, (), { return Module.m3synth.ctx.currentTime; });

EM_JS(double, glintara_audio_rate, (), { return Module.m3synth.ctx.sampleRate; });

// Returns the new node's index for use as a later `into`: the first gain made after opening is 1,
// since 0 is the output. `into` must name a node already in the list.
EM_JS(int, glintara_audio_gain, (double value, int into), {
    var a = Module.m3synth;
    var g = a.ctx.createGain();
    g.gain.value = value;
    g.connect(a.nodes[into]);
    a.nodes.push(g);
    return a.nodes.length - 1;
});

// Plays one oscillator through its own gain, which shapes the note: up from near silence at start
// to peak at peakAt, then down again by end.
EM_JS(void, glintara_audio_voice, (int wave, double frequency, double glideTo, double start, double peakAt,
                                   double end, double stopAt, double peak, int into), {
    var a = Module.m3synth;
    try {
        var o = a.ctx.createOscillator();
        // The list order must match the numeric values of the C++ wave type, which arrives here as
        // a plain int.
        o.type = ['sine', 'square', 'triangle', 'sawtooth'][wave];
        o.frequency.setValueAtTime(frequency, start);
        // A glideTo of 0 or less keeps the pitch steady; an exponential ramp cannot reach zero.
        if (glideTo > 0) o.frequency.exponentialRampToValueAtTime(glideTo, end);
        var g = a.ctx.createGain();
        // Exponential ramps cannot start from or arrive at zero, so 0.0001 serves as silence at
        // both ends.
        g.gain.setValueAtTime(0.0001, start);
        g.gain.exponentialRampToValueAtTime(peak, peakAt);
        g.gain.exponentialRampToValueAtTime(0.0001, end);
        o.connect(g);
        g.connect(a.nodes[into]);
        o.start(start);
        o.stop(stopAt);
        // Counted after the scheduling calls, so a voice that threw on the way is not in the
        // stats.
        a.stats.voices++;
        a.stats.perNode[into] = (a.stats.perNode[into] || 0) + 1;
    } catch (e) {
    }
});

// Plays raw samples once through a band-pass filter and a fixed gain; count must be above zero.
EM_JS(void, glintara_audio_burst, (const float *samples, int count, double start, double centre, double quality,
                                   double level, int into), {
    var a = Module.m3synth;
    try {
        var buffer = a.ctx.createBuffer(1, count, a.ctx.sampleRate);
        // HEAPF32 is indexed in floats, so the byte address is divided by four: address 4096 is
        // index 1024. set() copies the samples, so the caller's memory may go once this returns.
        buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
        var source = a.ctx.createBufferSource();
        source.buffer = buffer;
        var filter = a.ctx.createBiquadFilter();
        filter.type = 'bandpass';
        filter.frequency.value = centre;
        filter.Q.value = quality;
        var g = a.ctx.createGain();
        g.gain.value = level;
        source.connect(filter);
        filter.connect(g);
        g.connect(a.nodes[into]);
        source.start(start);
        a.stats.bursts++;
    } catch (e) {
    }
});

EM_JS(void, glintara_audio_declare_playback, (), {
    try {
        // Browsers without navigator.audioSession skip this.
        if (navigator.audioSession) navigator.audioSession.type = 'playback';
    } catch (e) {
    }
});

EM_JS(void, glintara_audio_listen, (int callback, void *data), {
    var call = function() { wasmTable.get(callback)(data); };
    ['pointerdown', 'keydown', 'touchend'].forEach(function(type) {
        // Capturing on the window sees the event before handlers on inner elements can stop it.
        // The listeners are never removed, so data must stay alive as long as the page can send
        // events.
        window.addEventListener(type, call, { capture: true, passive: true });
    });
});

// The effect's name travels through a buffer the C++ side owns.
EM_JS(void, glintara_audio_publish_player, (int callback, void *data, char *name, int size), {
    if (!globalThis.m3audio) return;
    globalThis.m3audio.play = function(effect, arg) {
        // Writes at most size bytes including the closing NUL, so a longer name is cut. The buffer
        // is filled before the callback, which reads the name from it.
        stringToUTF8(String(effect), name, size);
        wasmTable.get(callback)(data, Number(arg) || 0);
    };
});
// clang-format on

namespace glintara::web {
namespace {

// Calls a function it does not own, so it can fire many times; used for intervals and gestures.
void run(void *data) { (*static_cast<std::function<void()> *>(data))(); }

// Takes ownership of the function and frees it after its single call, which pairs with the `new`
// in after().
void runOnce(void *data) {
    std::unique_ptr<std::function<void()>> once(static_cast<std::function<void()> *>(data));
    (*once)();
}

} // namespace

WebAudio::WebAudio(bool inspect) : inspect_(inspect) { glintara_audio_init(inspect ? 1 : 0); }

bool WebAudio::open() { return glintara_audio_open() == 1; }
bool WebAudio::suspended() { return glintara_audio_suspended() == 1; }
void WebAudio::resume() { glintara_audio_resume(); }
double WebAudio::now() { return glintara_audio_now(); }
double WebAudio::sampleRate() { return glintara_audio_rate(); }
AudioNode WebAudio::gain(double value, AudioNode into) { return glintara_audio_gain(value, into); }

void WebAudio::play(const Voice &v) {
    glintara_audio_voice(static_cast<int>(v.wave), v.frequency, v.glideTo, v.start, v.peakAt, v.end, v.stopAt, v.peak,
                         v.into);
}

// Only a pointer and a count are handed over; the JS side copies the samples before returning, so
// b need not outlive the call.
void WebAudio::play(const Burst &b) {
    if (b.samples.empty()) return; // a buffer cannot be empty
    glintara_audio_burst(b.samples.data(), static_cast<int>(b.samples.size()), b.start, b.centre, b.quality, b.level,
                         b.into);
}

double WebAudio::clockMs() { return emscripten_get_now(); }

// The browser keeps a raw pointer to the function. Holding it on the heap keeps that address fixed
// while the timer table changes, and the entry lives until cancel().
int WebAudio::every(double ms, std::function<void()> tick) {
    auto owned = std::make_unique<std::function<void()>>(std::move(tick));
    int id = static_cast<int>(emscripten_set_interval(run, ms, owned.get()));
    timers_[id] = std::move(owned);
    return id;
}

void WebAudio::cancel(int timer) {
    // The interval is stopped before its function is freed, so no later tick can use the freed
    // pointer.
    emscripten_clear_interval(timer);
    timers_.erase(timer);
}

// There is no id to cancel by: whatever the function captured must still be valid when the time
// comes.
void WebAudio::after(double ms, std::function<void()> run) {
    emscripten_set_timeout(runOnce, ms, new std::function<void()>(std::move(run)));
}

// Does nothing unless inspection was asked for. JS keeps the addresses of this object and its name
// buffer, so neither may move or go away while the page can call play.
void WebAudio::publishPlayer(std::function<void(std::string_view name, double arg)> play) {
    if (!inspect_) return;
    player_ = std::move(play);
    // In WebAssembly a function pointer is an index into the function table, which is what
    // wasmTable.get() expects.
    glintara_audio_publish_player(static_cast<int>(reinterpret_cast<intptr_t>(&WebAudio::playNamed)), this,
                                  playerName_.data(), static_cast<int>(playerName_.size()));
}

void WebAudio::playNamed(void *self, double arg) {
    WebAudio &audio = *static_cast<WebAudio *>(self);
    // The view's length comes from the NUL that stringToUTF8 wrote, not from the buffer's size.
    audio.player_(std::string_view(audio.playerName_.data()), arg);
}

void WebAudio::declarePlayback() { glintara_audio_declare_playback(); }

void WebAudio::onGesture(std::function<void()> gesture) {
    // Each function has its own heap block, so its address survives when the vector grows. It runs
    // on each matching event, not just the first.
    gestures_.push_back(std::make_unique<std::function<void()>>(std::move(gesture)));
    glintara_audio_listen(static_cast<int>(reinterpret_cast<intptr_t>(&run)), gestures_.back().get());
}

} // namespace glintara::web
