#include "web/adapters/random.h"

#include <emscripten.h>

namespace glintara::web {

// clang-format off
EM_JS(double, glintara_math_random, (), { return Math.random(); });
// clang-format on

double WebRandom::next() { return glintara_math_random(); }

} // namespace glintara::web
