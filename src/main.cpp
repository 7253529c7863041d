// glintara: the desktop program. One window, one web view, the front-end
// served from the assets compiled into this executable.
#include "src/start.h"

int main() { return glintara::start(glintara::embeddedAssets(), glintara::embeddedIcons()); }
