#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "bot/run_pool.h"
#include "game/config/game_config.h"

namespace glintara::botcli {

// Limits that keep a typo from running for days.
inline constexpr int kMaxRuns = 10000;
inline constexpr int kMaxSims = 20000;
inline constexpr int kMaxLevel = 100000;
inline constexpr int kMaxLevelsPerReport = 1000;
inline constexpr int kMaxDays = 366;
inline constexpr int kMaxJobs = 64;
inline constexpr int64_t kMaxGames = 2'000'000;     // levels (and days) times runs
inline constexpr int64_t kMaxMctsWork = 40'000'000; // games times simulations per move

struct Options {
    std::string command; // "play" or "report"
    GameConfig config;   // the look laid over the configuration
    std::string look;
    int from = 1, to = 1; // play: from = to = N
    bot::RunPlan plan;
    bool boosters = false;
    std::optional<std::string> dailyFrom, dailyTo;
    std::string out = "bot-report";
};

// Parses the arguments after the program name; on bad input returns nothing and sets
// `error` to one line (outside input quoted).
std::optional<Options> parseOptions(std::span<const std::string_view> args, std::string &error);

// The day keys from `from` to `to`, both included (both valid, from <= to).
std::vector<std::string> dayRange(std::string_view from, std::string_view to);

} // namespace glintara::botcli
