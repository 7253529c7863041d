/*
 * Draws small named pictures on a canvas out of paths, in two colours and at any size. `drawMotif`
 * looks the name up in a table, moves the origin to the picture's centre and hands a Pen to the
 * drawing function found there. Those functions work in multiples of the radius, with y pointing
 * down, and may change styles and rotation freely because `drawMotif` saves and restores the
 * canvas around them. `drawStar` stands apart: it only builds a path in canvas coordinates, and
 * the caller fills it.
 */
#include "meta/draw/motif.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nimbra {

using glintara::Canvas;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTurn = 2 * kPi;

// What a motif needs while it is drawn: the context, its size and its two colours.
struct Pen {
    Canvas &g;
    double r;
    std::string_view c1, c2;

    // Never thinner than one unit, so fine lines survive at small sizes: 0.08 at radius 10 would
    // be 0.8 and becomes 1.
    double width(double n) const { return std::max(1.0, n * r); }
    void circle(double x, double y, double radius) const {
        g.beginPath();
        g.arc(x * r, y * r, radius * r, 0, kTurn);
        g.fill();
    }
    void oval(double x, double y, double rx, double ry) const {
        g.beginPath();
        g.ellipse(x * r, y * r, rx * r, ry * r, 0, 0, kTurn);
        g.fill();
    }
    void box(double x, double y, double w, double h) const { g.fillRect(x * r, y * r, w * r, h * r); }
    // Only adds to the current path; the caller begins and strokes it, so several segments can
    // share one stroke.
    void segment(double x0, double y0, double x1, double y1) const {
        g.moveTo(x0 * r, y0 * r);
        g.lineTo(x1 * r, y1 * r);
    }
    // Separately stroked rays at angles t × step, from distance `from` to `to`.
    void rays(int count, double step, double from, double to) const {
        for (int t = 0; t < count; ++t) {
            double a = t * step;
            g.beginPath();
            segment(std::cos(a) * from, std::sin(a) * from, std::cos(a) * to, std::sin(a) * to);
            g.stroke();
        }
    }
    void bezier(double c1x, double c1y, double c2x, double c2y, double x, double y) const {
        g.bezierCurveTo(c1x * r, c1y * r, c2x * r, c2y * r, x * r, y * r);
    }
    void quadratic(double cx, double cy, double x, double y) const { g.quadraticCurveTo(cx * r, cy * r, x * r, y * r); }
};

void snowflake(const Pen &p) {
    p.g.strokeStyle(p.c1);
    p.g.lineWidth(p.width(0.14));
    // The rotations add up: six steps of 60 degrees, each drawing the same upward arm with two
    // side twigs.
    for (int i = 0; i < 6; ++i) {
        p.g.rotate(kPi / 3);
        p.g.beginPath();
        p.segment(0, 0, 0, -1);
        p.segment(0, -0.55, -0.28, -0.8);
        p.segment(0, -0.55, 0.28, -0.8);
        p.g.stroke();
    }
}

void firework(const Pen &p) {
    p.g.strokeStyle(p.c1);
    p.g.lineWidth(p.width(0.1));
    p.rays(12, kPi / 6, 0.3, 0.85);
    p.g.fillStyle(p.c2);
    for (int t = 0; t < 12; ++t) {
        // 0.26 is about half the 30-degree step between rays, so each dot sits in the gap between
        // two.
        double a = t * kPi / 6 + 0.26;
        p.circle(std::cos(a), std::sin(a), 0.09);
    }
}

void crescent(const Pen &p) {
    p.g.fillStyle(p.c1);
    p.g.beginPath();
    p.g.arc(0, 0, 0.8 * p.r, 0, kTurn);
    // From 0 back to −2π: a whole turn anticlockwise, in every browser's reading.
    p.g.arc(0.35 * p.r, -0.18 * p.r, 0.66 * p.r, 0, -kTurn, true);
    // Even-odd fills what lies in exactly one of the two discs, so their overlap stays open and
    // leaves the crescent.
    p.g.fillEvenOdd();
    p.g.fillStyle(p.c2);
    drawStar(p.g, 0.55 * p.r, -0.45 * p.r, 0.26 * p.r);
    p.g.fill();
}

void lantern(const Pen &p) {
    // The glow's alpha is scoped, not reset to 1: a tile's faint scatter keeps its own alpha.
    p.g.save();
    p.g.fillStyle(p.c2);
    p.g.globalAlpha(0.35);
    p.circle(0, 0.1, 0.95);
    p.g.restore();
    p.g.strokeStyle(p.c1);
    p.g.lineWidth(p.width(0.08));
    p.g.beginPath();
    p.segment(0, -1, 0, -0.75);
    p.g.stroke();
    // From here on the order matters: the body must follow the glow, and the bright inner oval
    // must follow the body, or it would be covered.
    p.g.fillStyle(p.c1);
    p.g.beginPath();
    p.g.moveTo(-0.3 * p.r, -0.75 * p.r);
    p.g.lineTo(0.3 * p.r, -0.75 * p.r);
    p.g.lineTo(0.42 * p.r, -0.55 * p.r);
    p.g.lineTo(-0.42 * p.r, -0.55 * p.r);
    p.g.closePath();
    p.g.fill();
    p.oval(0, 0.05, 0.42, 0.58);
    p.g.fillStyle(p.c2);
    p.oval(0, 0.05, 0.2, 0.36);
    p.g.fillStyle(p.c1);
    p.box(-0.3, 0.6, 0.6, 0.12);
}

void blossom(const Pen &p) {
    p.g.fillStyle(p.c1);
    // Five turns of 72 degrees. The petals almost meet at the centre, where the disc drawn last
    // covers their inner ends.
    for (int i = 0; i < 5; ++i) {
        p.g.rotate(kTurn / 5);
        p.oval(0, -0.5, 0.32, 0.48);
    }
    p.g.fillStyle(p.c2);
    p.circle(0, 0, 0.22);
}

void sun(const Pen &p) {
    p.g.strokeStyle(p.c2);
    p.g.lineWidth(p.width(0.12));
    // The rays start at 0.62 and the disc ends at 0.48, which leaves a clear ring between them.
    p.rays(10, kPi / 5, 0.62, 0.95);
    p.g.fillStyle(p.c1);
    p.circle(0, 0, 0.48);
}

void leaf(const Pen &p) {
    p.g.fillStyle(p.c1);
    p.g.beginPath();
    p.g.moveTo(0, -p.r);
    // The two curves mirror each other, down the right side and back up the left to the tip.
    p.bezier(0.9, -0.5, 0.7, 0.5, 0, 0.8);
    p.bezier(-0.7, 0.5, -0.9, -0.5, 0, -1);
    p.g.fill();
    p.g.strokeStyle(p.c2);
    p.g.lineWidth(p.width(0.08));
    p.g.beginPath();
    // The midrib runs to 1 while the blade ends at 0.8, so the last stretch shows as a stalk.
    p.segment(0, -0.8, 0, 1);
    p.segment(0, -0.1, 0.35, -0.4);
    p.segment(0, 0.25, -0.35, -0.05);
    p.g.stroke();
}

void pumpkin(const Pen &p) {
    p.g.fillStyle(p.c1);
    // The middle lobe comes last, so it lies over the two side ones.
    for (double x : {-0.42, 0.42, 0.0}) p.oval(x, 0.1, 0.48, 0.68);
    // Scoped like the lantern's glow.
    p.g.save();
    p.g.strokeStyle("#000");
    p.g.globalAlpha(0.25);
    p.g.lineWidth(p.width(0.06));
    for (double x : {-0.22, 0.22}) {
        p.g.beginPath();
        p.g.ellipse(x * p.r, 0.1 * p.r, 0.2 * p.r, 0.62 * p.r, 0, 0, kTurn);
        p.g.stroke();
    }
    p.g.restore();
    p.g.fillStyle("#3a6b2a");
    p.box(-0.08, -0.78, 0.16, 0.24);
    p.g.fillStyle(p.c2);
    for (double x : {-0.3, 0.3}) {
        // With three points and an inner ratio of 0.5 the inner corners fall on the straight
        // edges, so the "star" is a plain triangle pointing up.
        drawStar(p.g, x * p.r, 0, 0.14 * p.r, 3, 0.5);
        p.g.fill();
    }
    p.g.beginPath();
    p.g.moveTo(-0.4 * p.r, 0.32 * p.r);
    // The mouth goes along a deeper curve and returns along a shallower one; the space between
    // them is the grin.
    p.quadratic(0, 0.62, 0.4, 0.32);
    p.quadratic(0, 0.46, -0.4, 0.32);
    p.g.fill();
}

// The small star shares the centre and the direction of the large one and must be filled after it.
void star(const Pen &p) {
    p.g.fillStyle(p.c1);
    drawStar(p.g, 0, 0, p.r);
    p.g.fill();
    p.g.fillStyle(p.c2);
    drawStar(p.g, 0, 0, 0.4 * p.r);
    p.g.fill();
}

void heart(const Pen &p) {
    p.g.fillStyle(p.c1);
    p.g.beginPath();
    // Starts and ends at the bottom point; the two curves meet in the notch at -0.35.
    p.g.moveTo(0, 0.85 * p.r);
    p.bezier(-1.2, 0, -0.6, -0.95, 0, -0.35);
    p.bezier(0.6, -0.95, 1.2, 0, 0, 0.85);
    p.g.fill();
}

void gift(const Pen &p) {
    p.g.fillStyle(p.c1);
    p.box(-0.75, -0.35, 1.5, 1.1);
    p.g.fillStyle(p.c2);
    p.box(-0.12, -0.35, 0.24, 1.1);
    p.box(-0.75, -0.05, 1.5, 0.22);
    p.g.beginPath();
    // The two loops of the bow are tilted by half a radian in opposite directions and filled as
    // one path.
    p.g.ellipse(-0.25 * p.r, -0.5 * p.r, 0.25 * p.r, 0.15 * p.r, -0.5, 0, kTurn);
    p.g.ellipse(0.25 * p.r, -0.5 * p.r, 0.25 * p.r, 0.15 * p.r, 0.5, 0, kTurn);
    p.g.fill();
}

void bat(const Pen &p) {
    p.g.fillStyle(p.c1);
    p.g.beginPath();
    // One closed outline from the head round both wings; the right half repeats the left with x
    // negated, so a change on one side needs its twin.
    p.g.moveTo(0, -0.2 * p.r);
    p.quadratic(-0.4, -0.6, -1, -0.3);
    p.quadratic(-0.75, -0.1, -0.8, 0.2);
    p.quadratic(-0.5, 0, -0.3, 0.25);
    p.quadratic(0, 0.1, 0.3, 0.25);
    p.quadratic(0.5, 0, 0.8, 0.2);
    p.quadratic(0.75, -0.1, 1, -0.3);
    p.quadratic(0.4, -0.6, 0, -0.2);
    p.g.fill();
}

// Uses the first colour only; the second has no effect here.
void confetti(const Pen &p) {
    p.g.fillStyle(p.c1);
    p.box(-0.5, -0.25, 1, 0.5);
}

struct Entry {
    std::string_view name;
    void (*draw)(const Pen &);
};

// The names `drawMotif` and `isMotif` accept, matched exactly; a new motif needs its function
// above and a row here.
constexpr Entry kMotifs[] = {
    {"snowflake", snowflake}, {"firework", firework}, {"crescent", crescent}, {"lantern", lantern},
    {"blossom", blossom},     {"sun", sun},           {"leaf", leaf},         {"pumpkin", pumpkin},
    {"star", star},           {"heart", heart},       {"gift", gift},         {"bat", bat},
    {"confetti", confetti},
};

const Entry *find(std::string_view motif) {
    auto it = std::find_if(std::begin(kMotifs), std::end(kMotifs), [&](const Entry &e) { return e.name == motif; });
    return it == std::end(kMotifs) ? nullptr : it;
}

} // namespace

// Places 2 × points corners evenly round the centre, even ones at the full radius and odd ones at
// radius × inner. The first points straight up; with 5 points the corners are 36 degrees apart.
void drawStar(Canvas &g, double cx, double cy, double radius, int points, double inner) {
    g.beginPath();
    for (int o = 0; o < 2 * points; ++o) {
        double angle = -kPi / 2 + o * kPi / points;
        double distance = o % 2 ? radius * inner : radius;
        double x = cx + std::cos(angle) * distance, y = cy + std::sin(angle) * distance;
        if (o == 0) {
            g.moveTo(x, y);
        } else {
            g.lineTo(x, y);
        }
    }
    g.closePath();
}

bool isMotif(std::string_view motif) { return find(motif) != nullptr; }

// An unknown name returns before the canvas is touched. The round caps and joins set here apply to
// all motifs.
void drawMotif(Canvas &g, std::string_view motif, double x, double y, double r, std::string_view colour,
               std::string_view colour2) {
    const Entry *entry = find(motif);
    if (!entry) return;
    g.save();
    g.translate(x, y);
    g.lineCap("round");
    g.lineJoin("round");
    entry->draw(Pen{g, r, colour, colour2});
    g.restore();
}

} // namespace nimbra
