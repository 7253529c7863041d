#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bot/level_stats.h"

namespace glintara::bot {

struct RunPlan {
    PlayerSetup player;
    int runs = 1;      // per level
    uint64_t seed = 0; // the tool's --seed
    BoosterStock stock;
    int jobs = 1; // worker threads
};

// Plays every level `plan.runs` times on `plan.jobs` threads and sums each level's runs.
// Each run's seed comes from runSeed, so the result is the same for any number of jobs.
// `tick`(done, total), when given, is called on the calling thread every few tenths of a
// second while the workers play, and once at the end.
std::vector<LevelStats> playLevels(std::span<const Level> levels, const RunPlan &plan,
                                   const std::function<void(int64_t, int64_t)> &tick = {});

} // namespace glintara::bot
