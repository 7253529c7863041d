#include "bot/run_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "bot/run_seed.h"

namespace glintara::bot {

std::vector<LevelStats> playLevels(std::span<const Level> levels, const RunPlan &plan,
                                   const std::function<void(int64_t, int64_t)> &tick) {
    const int64_t runs = std::max(plan.runs, 0);
    const int64_t total = static_cast<int64_t>(levels.size()) * runs;
    std::vector<GameResult> results(static_cast<size_t>(total));
    std::atomic<int64_t> next{0}, done{0};

    // Work is handed out one run at a time, level by level; each result has its own slot.
    auto work = [&] {
        for (int64_t i; (i = next.fetch_add(1)) < total;) {
            const Level &level = levels[static_cast<size_t>(i / runs)];
            int run = static_cast<int>(i % runs);
            results[static_cast<size_t>(i)] = playLevel(level, plan.player, runSeed(level, run, plan.seed), plan.stock);
            done.fetch_add(1);
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < std::max(plan.jobs, 1); ++j) workers.emplace_back(work);
    while (tick && done.load() < total) {
        tick(done.load(), total);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (std::thread &t : workers) t.join();
    if (tick) tick(total, total);

    std::vector<LevelStats> out(levels.size());
    for (int64_t i = 0; i < total; ++i) addRun(out[static_cast<size_t>(i / runs)], results[static_cast<size_t>(i)]);
    return out;
}

} // namespace glintara::bot
