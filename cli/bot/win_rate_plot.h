#pragma once
#include <string>
#include <vector>

#include "cli/bot/level_row.h"

namespace glintara::botcli {

struct PlotPoint {
    int level = 1;
    double winRate = 0;
    BalanceMark mark;
};

// An SVG chart of win rate by level: one bar per level over bands coloured by the
// difficulty string (fewer moves red, more moves green, re-rolls violet), a running
// mean over nine levels, and levels that no run won marked on the axis.
std::string winRatePlot(const std::string &title, const std::string &subtitle, const std::vector<PlotPoint> &points);

} // namespace glintara::botcli
