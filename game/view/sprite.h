#pragma once
#include <string>

#include "engine/cell.h"

namespace glintara {

// One gem on screen. Positions are in cell units (x = column, y = row).
struct Sprite {
    int id = 0;
    int r = 0, c = 0; // logical cell: where the gem belongs
    int color = 0;
    Special sp = Special::None;
    double x = 0, y = 0;
    double vy = 0;    // cells per second, downward; exactly 0 means at rest
    double s = 1;     // scale
    double a = 1;     // opacity
    double dying = 0; // seconds since it began to vanish; 0 while live
};

// Set as `vy` or `dying`, they mark a sprite as falling or vanishing without
// moving or shrinking it yet.
constexpr double kStartFall = 0.01;
constexpr double kStartVanish = 0.001;

// A spark of a burst, in page pixels.
struct Particle {
    double x = 0, y = 0, vx = 0, vy = 0;
    double life = 0, max = 0;
    int img = 0;
    double size = 0;
    std::string color;
    double spin = 0;
};

constexpr double kBeamLife = 0.35; // seconds; a beam's drawing runs over the whole of it

struct BeamFx {
    int r = 0, c = 0;
    Special sp = Special::None;
    double t = 0;
};

constexpr double kWordHold = 0.9; // seconds a floating word stays fully visible,
constexpr double kWordFade = 0.3; // then it fades out over this
constexpr double kWordLife = kWordHold + kWordFade;

struct Word {
    std::string text;
    double t = 0;
    double x = 0, y = 0;
    bool big = false;
};

} // namespace glintara
