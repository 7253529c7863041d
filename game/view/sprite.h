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

// A spark of a burst, in page pixels.
struct Particle {
    double x = 0, y = 0, vx = 0, vy = 0;
    double life = 0, max = 0;
    int img = 0;
    double size = 0;
    std::string color;
    double spin = 0;
};

struct BeamFx {
    int r = 0, c = 0;
    Special sp = Special::None;
    double t = 0;
};

struct Word {
    std::string text;
    double t = 0;
    double x = 0, y = 0;
    bool big = false;
};

} // namespace glintara
