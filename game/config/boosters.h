#pragma once
#include <span>
#include <string_view>

namespace glintara {

struct Booster {
    std::string_view id;
    std::string_view icon;
    int start = 0; // stock of a new save
    int every = 1; // a first win of a level numbered a multiple of this adds one
};

// The boosters, in the order the results card lists them.
std::span<const Booster> boosters();

} // namespace glintara
