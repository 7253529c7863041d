// Start-up: configuration, assets, host components, then the main window.
#pragma once

#include "asset_map.h"

namespace glintara {

// Runs the program; the process exit status. A failed start writes
// "glintara could not start" and the reason to standard error.
int start(const AssetMap& assets);

}  // namespace glintara
