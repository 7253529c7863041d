#pragma once

namespace glintara {

// Randomness for looks only (particles, shake): never for anything the board decides.
class Random {
public:
    virtual ~Random() = default;
    virtual double next() = 0; // in [0, 1)
};

} // namespace glintara
