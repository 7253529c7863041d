/*
 * Animates a seasonal effect on an overlay canvas. `set` turns the effect kind into sprites, fills
 * the window with particles and starts a frame loop; each frame then moves the particles, replaces
 * those that have left the window and draws the rest. The kind, the sprites and the particles
 * belong together and are replaced together in `set`, and a generation number ties each loop to
 * the `set` that started it.
 */
#include "meta/draw/effects_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "meta/draw/motif.h"

namespace nimbra {

namespace {

constexpr int kSprite = 48;       // sprite canvas side, pixels
constexpr int kMaxParticles = 46; // whatever the window
// Square pixels of window per particle: 1000 by 780 gives 30, and the cap of 46 takes over at
// about 1.2 million.
constexpr double kAreaPerParticle = 26000;
constexpr const char *kGoldLight = "#ffe48a";
constexpr const char *kGoldAccent = "#e0a225";

bool rising(std::string_view kind) { return kind == "lanterns" || kind == "sunbeams"; }
bool swaying(std::string_view kind) { return kind == "lanterns" || kind == "bats"; }

// "sunbeams" has no line of its own: it gets the sun from the last return, as does any kind not
// named here.
std::vector<std::string> spriteMotifs(std::string_view kind) {
    if (kind == "snow") return {"snowflake"};
    if (kind == "petals") return {"blossom"};
    if (kind == "leaves") return {"leaf"};
    if (kind == "bats") return {"bat", "pumpkin"};
    if (kind == "lanterns") return {"lantern", "star"};
    if (kind == "stars") return {"star", "crescent"};
    if (kind == "confetti") return {"confetti", "firework"};
    return {"sun"};
}

double sizeFor(std::string_view kind, double random) {
    if (kind == "snow") return 4 + 7 * random;
    if (kind == "lanterns") return 9 + 8 * random;
    if (kind == "bats") return 8 + 8 * random;
    if (kind == "sunbeams") return 10 + 14 * random;
    return 6 + 7 * random;
}

double alphaFor(std::string_view kind) {
    if (kind == "sunbeams") return 0.22;
    if (kind == "lanterns") return 0.75;
    return 0.8;
}

} // namespace

// Pairs every motif with every colour, motif by motif: "bats" gives two bats, then two pumpkins.
// Gold changes the light and accent colours, so confetti, whose list comes from the palette alone,
// changes only in its accent.
std::vector<SpriteLook> spriteLooks(std::string_view kind, const Palette &palette, bool gold) {
    std::string light = gold ? kGoldLight : palette.light;
    std::string accent = gold ? kGoldAccent : palette.accent;
    std::vector<std::string> colours;
    if (kind == "leaves") {
        colours = {palette.base, palette.accent, "#e8b030"};
    } else if (kind == "confetti") {
        colours = {palette.accent, palette.glow, palette.base, "#7ee0a8"};
    } else if (kind == "bats") {
        colours = {"#1a1024", palette.base};
    } else {
        colours = {light, accent};
    }
    std::vector<SpriteLook> looks;
    for (const std::string &motif : spriteMotifs(kind)) {
        for (const std::string &colour : colours) looks.push_back({motif, colour, accent});
    }
    return looks;
}

// Rounds to the nearest whole number after the cap: sunbeams on 1300 by 1000 give min(46, 50) ×
// 0.4 = 18.4, so 18.
int particleCount(std::string_view kind, double W, double H) {
    double f = kind == "sunbeams" ? 0.4 : 1;
    return static_cast<int>(std::floor(std::min<double>(kMaxParticles, W * H / kAreaPerParticle) * f + 0.5));
}

EffectsOverlay::EffectsOverlay(OverlayPorts ports) : ports_(ports) {
    reduce = ports_.surface.reducedMotion();
    size();
    ports_.surface.onResize([this] { size(); });
    // After a pause the first frame would otherwise jump by the whole pause.
    ports_.surface.onVisible([this] { last = ports_.surface.now(); });
}

// Particles already out keep their places and their number; those now outside a smaller window are
// replaced by the bounds test in `frame`.
void EffectsOverlay::size() {
    W = ports_.surface.innerWidth();
    H = ports_.surface.innerHeight();
    ports_.surface.size(static_cast<int>(W), static_cast<int>(H));
    drawn_ = false; // sizing blanks it
}

// With reduced motion every kind becomes "none".
void EffectsOverlay::set(std::string_view wanted, const Palette &palette, bool gold) {
    kind = reduce ? "none" : std::string(wanted);
    ps.clear();
    sprites.clear();
    // Raised before the early return, so choosing "none" also ends the running loop.
    ++generation_;
    if (std::exchange(drawn_, false)) ports_.surface.canvas().clearRect(0, 0, W, H);
    if (kind == "none") {
        ports_.surface.setOff(true);
        return;
    }
    ports_.surface.setOff(false);
    for (const SpriteLook &look : spriteLooks(kind, palette, gold)) {
        std::unique_ptr<glintara::Offscreen> sprite = ports_.offscreens.make(kSprite, kSprite);
        // Radius 20 in a canvas of half side 24 leaves 4 pixels around the motif for strokes that
        // reach past it.
        drawMotif(sprite->context(), look.motif, kSprite / 2.0, kSprite / 2.0, 20, look.colour, look.accent);
        sprites.push_back(std::move(sprite));
    }
    int count = particleCount(kind, W, H);
    for (int i = 0; i < count; ++i) ps.push_back(spawn(true));
    last = ports_.surface.now();
    loop(generation_);
}

// The first particles are spread over the whole height; later ones enter just outside the edge
// they drift away from.
OverlayParticle EffectsOverlay::spawn(bool initial) {
    glintara::Random &random = ports_.random;
    OverlayParticle p;
    p.r = sizeFor(kind, random.next());
    p.x = random.next() * W;
    if (initial) {
        p.y = random.next() * H;
    } else {
        p.y = rising(kind) ? H + 20 : -20;
    }
    p.vx = (random.next() - 0.5) * (kind == "bats" ? 60 : 18);
    p.vy = kind == "bats" ? 10 : 18 + 30 * random.next();
    // Canvas y grows downwards, so a rising kind needs a negative speed.
    if (rising(kind)) p.vy = -p.vy;
    p.rot = random.next() * 6;
    p.vr = (random.next() - 0.5) * 1.5;
    int n = static_cast<int>(sprites.size());
    // The clamp keeps the index valid should the draw reach 1, and max(0, n - 1) keeps its bounds
    // in order when there are no sprites.
    p.k = std::clamp(static_cast<int>(random.next() * n), 0, std::max(0, n - 1));
    p.ph = random.next() * 6;
    return p;
}

void EffectsOverlay::frame(double time) {
    // One step covers at most 50 ms, so a 300 ms stall moves the particles as if 50 ms had passed.
    double dt = std::min(0.05, (time - last) / 1000);
    // Updated even for a frame that draws nothing, so hidden time does not pile up.
    last = time;
    if (ports_.surface.hidden() || sprites.empty()) return;
    glintara::Canvas &g = ports_.surface.canvas();
    g.clearRect(0, 0, W, H);
    drawn_ = true;
    // Restore brings back the alpha in force at save, so it is set once for all particles.
    g.globalAlpha(alphaFor(kind));
    bool sway = swaying(kind);
    for (OverlayParticle &p : ps) {
        p.ph += dt;
        p.x += (p.vx + std::sin(p.ph * 1.3) * 12) * dt;
        p.y += p.vy * dt;
        p.rot += p.vr * dt;
        // These limits lie beyond the entry points in `spawn` (-20 and H + 20), otherwise a new
        // particle would be replaced at once.
        if (p.y > H + 30 || p.y < -40 || p.x < -40 || p.x > W + 40) {
            p = spawn(false); // drawn from the next frame on
            continue;
        }
        g.save();
        g.translate(p.x, p.y);
        // Swaying kinds rock by at most 0.2 radians either way and stay upright; the others spin
        // freely.
        g.rotate(sway ? std::sin(p.ph) * 0.2 : p.rot);
        g.drawImage(*sprites[p.k], -p.r, -p.r, 2 * p.r, 2 * p.r);
        g.restore();
    }
    g.globalAlpha(1);
}

// Asks for one frame at a time and renews the request after each, also while the page is hidden,
// so drawing resumes without another `set`.
void EffectsOverlay::loop(int generation) {
    ports_.clock.frame([this, generation](double time) {
        if (generation != generation_) return;
        frame(time);
        loop(generation);
    });
}

} // namespace nimbra
