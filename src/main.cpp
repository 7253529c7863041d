// glintara: the desktop program. One window, one web view, the front-end
// served from the assets compiled into this executable.
#include "src/start.h"

#ifdef GLINTARA_PROBE
constexpr bool kTestBuild = true;
#else
constexpr bool kTestBuild = false;
#endif

int main() { return glintara::start(glintara::embeddedAssets(), glintara::embeddedIcons(), kTestBuild); }
