#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ports/clock.h"
#include "base/ports/offscreen.h"
#include "base/ports/overlay_surface.h"
#include "base/ports/random.h"
#include "meta/palette.h"

namespace nimbra {

// One drifting sprite; positions in page pixels, speeds per second.
struct OverlayParticle {
    double x = 0, y = 0, vx = 0, vy = 0;
    double r = 0; // half the drawn size
    double rot = 0, vr = 0;
    int k = 0;     // index into the sprites
    double ph = 0; // phase, seconds
};

// How one sprite is drawn.
struct SpriteLook {
    std::string motif, colour, accent;
    bool operator==(const SpriteLook &) const = default;
};

// The sprites of an effect kind, in the order they are made.
std::vector<SpriteLook> spriteLooks(std::string_view kind, const Palette &palette, bool gold);
// How many particles an effect keeps on a W by H window.
int particleCount(std::string_view kind, double W, double H);

struct OverlayPorts {
    glintara::OverlaySurface &surface;
    glintara::Offscreens &offscreens;
    glintara::Random &random;
    glintara::Clock &clock;
};

// The season's particles drifting over the whole window: snow, petals, sunbeams, leaves,
// confetti, bats, stars or lanterns, drawn from sprites made once per `set`.
class EffectsOverlay {
public:
    explicit EffectsOverlay(OverlayPorts ports);
    EffectsOverlay(const EffectsOverlay &) = delete; // the page's callbacks hold on to it
    EffectsOverlay &operator=(const EffectsOverlay &) = delete;

    std::vector<OverlayParticle> ps;
    std::string kind = "none";
    std::vector<std::unique_ptr<glintara::Offscreen>> sprites;
    double last = 0; // time stamp of the previous frame, ms
    double W = 0, H = 0;
    bool reduce = false;

    void size();
    // Restarts from scratch: new sprites, fresh particles over the whole window, one animation loop.
    void set(std::string_view kind, const Palette &palette, bool gold = false);
    OverlayParticle spawn(bool initial);
    void frame(double time);

private:
    OverlayPorts ports_;
    // Each `set` starts a new loop; a frame of an older one ends it (the clock cannot cancel).
    int generation_ = 0;
    // Whether the canvas holds particles. A blank one is not cleared: any call makes the browser
    // hand the whole canvas over anew, tens of ms on a phone while the page starts.
    bool drawn_ = false;

    void loop(int generation);
};

} // namespace nimbra
