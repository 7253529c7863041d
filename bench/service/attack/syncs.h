// The normal client beside an attack: one sync a second, each on a connection of its own.
#pragma once

#include <string>

#include "bench/service/attack/socket.h"

namespace glintara::attack {

// Sends `count` syncs one second apart from `source`, each given 10 s for its answer, and prints
// "answered A/S[, N answered STATUS for each status but 200], p50 .. ms, p99 .. ms, max .. ms"
// (latencies of the answered ones).
void runSyncs(const Target &to, const std::string &source, int count);

} // namespace glintara::attack
