/*
 * Paints gems, locks and beams through Canvas calls, keeping no state between frames: motion comes
 * from the clock or beam age passed in. drawGem layers halo, tile, stripes and ring by the kind of
 * special, and drawBeam turns age into progress p and remainder q = 1 - p, then picks one beam
 * painter. Sizes are mostly fractions of the cell or gem size, so the art scales with the board.
 * Canvas state is not saved or restored, so alpha, colours and line width stay as last set.
 */
#include "game/view/pieces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace glintara {

namespace {

constexpr double kPi = std::numbers::pi;

void disc(Canvas &ctx, double x, double y, double r) {
    ctx.beginPath();
    ctx.arc(x, y, r, 0, 2 * kPi);
    ctx.fill();
}

void circle(Canvas &ctx, double x, double y, double r) {
    ctx.beginPath();
    ctx.arc(x, y, r, 0, 2 * kPi);
    ctx.stroke();
}

void rainbowOrb(Canvas &ctx, double x, double y, double S, double t) {
    double R = 0.44 * S;
    int conic = ctx.conicGradient(2 * t, x, y);
    // Six stops for five colours: the last repeats the first, so the sweep closes without a seam.
    for (int i = 0; i <= 5; i++) ctx.colorStop(conic, i * 0.2, kRainbow[i % 5]);
    ctx.fillGradient(conic);
    disc(ctx, x, y, R);
    // The bright centre sits up and to the left, clears by 35% of the way out and darkens towards
    // the rim, which makes the flat disc look round.
    int shine = ctx.radialGradient(x - 0.35 * R, y - 0.4 * R, 1, x, y, R);
    ctx.colorStop(shine, 0, "rgba(255,255,255,.9)");
    ctx.colorStop(shine, 0.35, "rgba(255,255,255,0)");
    ctx.colorStop(shine, 1, "rgba(0,0,0,.25)");
    ctx.fillGradient(shine);
    disc(ctx, x, y, R);
}

void stripes(Canvas &ctx, bool vertical, double x, double y, double S) {
    double len = 0.72 * S, thick = 0.07 * S;
    ctx.fillStyle("rgba(255,255,255,.95)");
    ctx.beginPath();
    // All three bars join one path and are filled once. For S = 50 each is 36 long and 3.5 thick,
    // with centres 8 apart.
    for (double off : {-0.16 * S, 0.0, 0.16 * S}) {
        if (vertical) ctx.roundRect(x + off - thick / 2, y - len / 2, thick, len, 0.035 * S);
        else ctx.roundRect(x - len / 2, y + off - thick / 2, len, thick, 0.035 * S);
    }
    ctx.fill();
}

} // namespace

void drawGem(Canvas &ctx, Special sp, const std::string &color, const Image *tile, double x, double y, double S,
             double t, double alpha) {
    ctx.globalAlpha(alpha);
    // The orb replaces the whole gem, so neither tile nor color is used for it.
    if (sp == Special::Color) {
        rainbowOrb(ctx, x, y, S, t);
        return;
    }
    if (sp == Special::Bomb) {
        // The halo pulses between 0.35 and 0.65 of the sprite's opacity, about once a second, and
        // must be drawn before the tile to stay behind it. Its radius of 0.62 S reaches past the
        // tile's half width of 0.5 S.
        ctx.globalAlpha(alpha * (0.35 + 0.3 * (0.5 + 0.5 * std::sin(6 * t))));
        ctx.fillStyle(color);
        disc(ctx, x, y, 0.62 * S);
        // Back to the sprite's own opacity, or the tile and ring would pulse too.
        ctx.globalAlpha(alpha);
    }
    if (tile) {
        ctx.drawImage(*tile, x - S / 2, y - S / 2, S, S);
    } else {
        ctx.fillStyle(color);
        disc(ctx, x, y, 0.4 * S);
    }
    if (sp == Special::LineH || sp == Special::LineV) stripes(ctx, sp == Special::LineV, x, y, S);
    if (sp == Special::Bomb) {
        ctx.strokeStyle("#fff");
        // At least 2 wide, which takes effect for gems smaller than about 33.
        ctx.lineWidth(std::max(2.0, 0.06 * S));
        circle(ctx, x, y, 0.45 * S);
    }
}

void drawLock(Canvas &ctx, double x, double y, double cs) {
    double k = 0.42 * cs;
    ctx.strokeStyle("rgba(210,215,230,.95)");
    ctx.lineWidth(0.09 * cs);
    ctx.beginPath();
    ctx.moveTo(x - k, y + k);
    ctx.lineTo(x + k, y - k);
    ctx.moveTo(x - k, y - k);
    ctx.lineTo(x + k, y + k);
    ctx.stroke();
    ctx.fillStyle("#c9a23a");
    ctx.beginPath();
    ctx.roundRect(x - 0.13 * cs, y - 0.06 * cs, 0.26 * cs, 0.22 * cs, 4);
    ctx.fill();
    ctx.strokeStyle("#c9a23a");
    ctx.lineWidth(0.05 * cs);
    ctx.beginPath();
    // From pi to 2 pi is the upper half circle, since y grows downward; its centre lies on the top
    // edge of the padlock's body.
    ctx.arc(x, y - 0.06 * cs, 0.08 * cs, kPi, 2 * kPi);
    ctx.stroke();
}

namespace {

void lineBeam(Canvas &ctx, const BeamFx &b, const BeamPlace &at, const std::string &G, double p, double q) {
    bool vertical = b.sp == Special::LineV;
    // Half width of the outer band: 0.35 cells at the start, 0.4 at p = 0.5 and 0 at the end.
    double w = at.cs * (0.35 + 0.9 * p) * q;
    double L = 8 * at.cs;
    struct Band {
        double half;
        const std::string *color;
        double alpha;
    };
    // Static because Band keeps pointers to its colours.
    static const std::string white = "#ffffff";
    for (Band band : {Band{w, &G, 0.45 * q}, Band{0.5 * w, &G, 0.7 * q}, Band{0.2 * w, &white, q}}) {
        ctx.globalAlpha(band.alpha);
        ctx.fillStyle(*band.color);
        if (vertical) ctx.fillRect(at.x - band.half, at.by, 2 * band.half, L);
        else ctx.fillRect(at.bx, at.y - band.half, L, 2 * band.half);
    }
    // Two balls racing from the beam's cell to both ends of the board.
    double d = std::min(1.0, 2.2 * p) * L;
    // The distance covers the full board length by p of about 0.45. Clamping parks each ball at
    // its edge, so a beam near one side has one ball waiting while the other still runs.
    for (double dir : {-1.0, 1.0}) {
        double x = at.x, y = at.y;
        if (vertical) y = std::clamp(at.y + dir * d, at.by, at.by + L);
        else x = std::clamp(at.x + dir * d, at.bx, at.bx + L);
        ctx.globalAlpha(0.5 * q);
        ctx.fillStyle(G);
        disc(ctx, x, y, 0.42 * at.cs);
        ctx.globalAlpha(q);
        ctx.fillStyle("#ffffff");
        disc(ctx, x, y, 0.2 * at.cs);
    }
}

void colorBeam(Canvas &ctx, const BeamFx &b, const BeamPlace &at, double p, double q) {
    double R = at.cs * (0.5 + 9 * p);
    ctx.globalAlpha(q);
    ctx.lineWidth(0.3 * at.cs * q + 2);
    for (int k = 0; k < 5; k++) {
        // Each arc spans a fifth of a turn, so the five close into a ring that spins at 8 radians
        // per second.
        double a0 = 8 * b.t + k * 2 * kPi / 5;
        ctx.strokeStyle(kRainbow[k]);
        ctx.beginPath();
        ctx.arc(at.x, at.y, R, a0, a0 + 2 * kPi / 5);
        ctx.stroke();
    }
    // Squaring q makes the white core fade faster than the ring: at q = 0.5 it is at 0.2 while the
    // ring is at 0.5.
    ctx.globalAlpha(0.8 * q * q);
    ctx.fillStyle("#ffffff");
    disc(ctx, at.x, at.y, 0.9 * at.cs);
}

void bombBeam(Canvas &ctx, const BeamPlace &at, double p, double q) {
    // Grows from 0.4 to 3.6 cells while all three layers fade with q.
    double R = at.cs * (0.4 + 3.2 * p);
    ctx.globalAlpha(0.35 * q);
    ctx.fillStyle("#ffb04a");
    disc(ctx, at.x, at.y, R);
    ctx.globalAlpha(0.7 * q);
    ctx.fillStyle("#fff3c8");
    disc(ctx, at.x, at.y, 0.45 * R);
    ctx.globalAlpha(q);
    ctx.strokeStyle("#fff6c8");
    ctx.lineWidth(7 * q + 1);
    circle(ctx, at.x, at.y, 1.05 * R);
}

} // namespace

// Expects an age from 0 to kBeamLife; BoardView::stepEffects drops beams on reaching it, so q does
// not go negative.
void drawBeam(Canvas &ctx, const BeamFx &beam, const BeamPlace &at, const std::string &glow) {
    double p = beam.t / kBeamLife, q = 1 - p;
    static const std::string gold = "#ffc93a";
    // A white glow would merge with the beam's white core, so it becomes gold, as does an empty
    // one. The match is on the exact text: "#fff" would pass through.
    const std::string &G = glow.empty() || glow == "#ffffff" ? gold : glow;
    switch (beam.sp) {
    case Special::LineH:
    case Special::LineV: lineBeam(ctx, beam, at, G, p, q); break;
    case Special::Color: colorBeam(ctx, beam, at, p, q); break;
    case Special::Bomb: bombBeam(ctx, at, p, q); break;
    case Special::None: break;
    }
}

} // namespace glintara
