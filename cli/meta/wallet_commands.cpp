#include "cli/meta/commands.h"

namespace glintara_meta {

int wallet(Args) { return fail("wallet: not built yet"); }
int key(Args) { return fail("key: not built yet"); }
int newer(Args) { return fail("newer: not built yet"); }
int merge(Args) { return fail("merge: not built yet"); }

} // namespace glintara_meta
