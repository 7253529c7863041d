// Start-up: configuration, assets, host components, then the main window.
#pragma once

#include "src/asset_map.h"

namespace glintara {

// Runs the program on the front-end's files and the program icon's PNGs; the
// process exit status. A failed start writes "glintara could not start" and
// the reason to standard error.
// A test build (`testBuild`) takes the updater's test overrides from the environment.
int start(const AssetMap &assets, const AssetMap &icons, bool testBuild = false);

} // namespace glintara
