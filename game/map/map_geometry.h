#pragma once

namespace glintara {

// Where the levels sit on the map. Level 1 is at the bottom, each next level
// 92 pixels higher, swinging left and right along a sine curve.
constexpr double kMapStep = 92;    // height between two levels
constexpr double kMapBottom = 160; // level 1's height above the bottom edge at offset 0
constexpr int kMapReach = 12;      // levels drawn on each side of the middle one

double nodeX(double W, int e);
double nodeY(double H, double offset, int e);

// A node's radius: the current level's pulses, every tenth level's is 15 % larger.
double nodeRadius(int e, int top, double seconds);
// The most room a node takes above and below its centre, with the stars under it.
double nodeReachUp(int e, int top);
double nodeReachDown(int e, int top);

// The level whose node lies nearest the middle of the screen height.
int middleLevel(double H, double offset);

// The levels drawn for a scroll offset, lowest first.
struct LevelRange {
    int first = 1, last = 1;
};
LevelRange drawnRange(double H, double offset);

} // namespace glintara
