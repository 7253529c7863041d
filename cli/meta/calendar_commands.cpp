#include "cli/meta/commands.h"

namespace glintara_meta {

int season(Args) { return fail("season: not built yet"); }
int catalogue(Args) { return fail("catalogue: not built yet"); }
int track(Args) { return fail("track: not built yet"); }

} // namespace glintara_meta
