// glintara: the desktop program. One window, one web view, the front-end
// served from the assets compiled into this executable.
#include "src/start.h"

int main() { return glintara::start(glintara::embedded_assets(), glintara::embedded_icons()); }
