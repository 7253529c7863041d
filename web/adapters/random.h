/*
 * Supplies random numbers from the browser's Math.random, at least 0 and below 1.
 */
#pragma once
#include "base/ports/random.h"

namespace glintara::web {

class WebRandom : public Random {
public:
    double next() override;
};

} // namespace glintara::web
