#pragma once
#include "game/shell/app_shell.h"
#include "meta/hub/meta_hub.h"
#include "web/page/frame_clock.h"

namespace glintara::web {

// With the debug flag: `m3`, the shell's inspection object, and `m3perf`, frame timing
// for the benchmarks. The objects read the shell and the clocks until the page ends.
void publishShellDebug(AppShell &shell, FrameClock &clock, FrameClock &fxClock);

// The hub's version as `__nmVersion` and the update check's result as `__nmUpdate`; in the
// meta layer's debug mode also `__nm`, the hub's debug record.
void publishHubDebug(nimbra::MetaHub &hub);

} // namespace glintara::web
