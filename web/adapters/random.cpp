#include "web/adapters/random.h"

#include <emscripten.h>

namespace glintara::web {

EM_JS(double, glintara_math_random, (), { return Math.random(); });

double WebRandom::next() { return glintara_math_random(); }

} // namespace glintara::web
