#include "cli/bot/options.h"

#include <charconv>
#include <chrono>
#include <thread>

#include "cli/quote_input.h"
#include "cli/tool_args.h"
#include "game/config/boosters.h"
#include "base/date.h"

namespace glintara::botcli {
namespace {

std::chrono::sys_days toDays(const Date &d) {
    return std::chrono::sys_days{std::chrono::year{d.year} / std::chrono::month{static_cast<unsigned>(d.month)} /
                                 std::chrono::day{static_cast<unsigned>(d.day)}};
}

int defaultJobs() {
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(std::min<unsigned>(n, kMaxJobs));
}

// A new save's stock of each booster.
bot::BoosterStock startStock() {
    bot::BoosterStock stock;
    for (const Booster &b : boosters()) {
        if (b.id == "hammer") stock.hammers = b.start;
        if (b.id == "shuffle") stock.shuffles = b.start;
    }
    return stock;
}

bool fail(std::string &error, std::string message) {
    error = std::move(message);
    return false;
}

// The flags after the positional arguments.
bool parseFlags(std::span<const std::string_view> args, Options &o, bool &playerGiven, bool &runsGiven,
                std::string &error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view flag = args[i];
        auto value = [&](std::string_view &out) {
            if (i + 1 >= args.size()) return fail(error, std::string(flag) + " needs a value");
            out = args[++i];
            return true;
        };
        std::string_view v;
        if (flag == "--boosters") {
            o.boosters = true;
        } else if (flag == "--player") {
            if (!value(v)) return false;
            auto kind = bot::parsePlayerKind(v);
            if (!kind) return fail(error, "--player must be random, greedy or mcts, not " + quoteInput(v));
            o.plan.player.kind = *kind;
            playerGiven = true;
        } else if (flag == "--rollout") {
            if (!value(v)) return false;
            auto r = bot::parseRollout(v);
            if (!r) return fail(error, "--rollout must be random or greedy, not " + quoteInput(v));
            o.plan.player.rollout = *r;
        } else if (flag == "--runs") {
            if (!value(v)) return false;
            if (!parseNumber(v, 1, kMaxRuns, o.plan.runs))
                return fail(error, "--runs must be an integer from 1 to " + std::to_string(kMaxRuns) + ", not " +
                                       quoteInput(v));
            runsGiven = true;
        } else if (flag == "--sims") {
            if (!value(v)) return false;
            if (!parseNumber(v, 1, kMaxSims, o.plan.player.sims))
                return fail(error, "--sims must be an integer from 1 to " + std::to_string(kMaxSims) + ", not " +
                                       quoteInput(v));
        } else if (flag == "--seed") {
            if (!value(v)) return false;
            if (!parseNumber<uint64_t>(v, 0, UINT64_MAX, o.plan.seed))
                return fail(error, "--seed must be a non-negative integer, not " + quoteInput(v));
        } else if (flag == "--jobs") {
            if (!value(v)) return false;
            if (!parseNumber(v, 1, kMaxJobs, o.plan.jobs))
                return fail(error, "--jobs must be an integer from 1 to " + std::to_string(kMaxJobs) + ", not " +
                                       quoteInput(v));
        } else if (flag == "--out" && o.command == "report") {
            if (!value(v)) return false;
            if (v.empty()) return fail(error, "--out needs a folder name");
            o.out = std::string(v);
        } else if (flag == "--daily" && o.command == "report") {
            if (i + 2 >= args.size()) return fail(error, "--daily takes FROM-DATE TO-DATE");
            std::string_view a = args[++i], b = args[++i];
            auto da = parseDate(a), db = parseDate(b);
            if (!da)
                return fail(error, "--daily dates must be calendar dates written YYYY-MM-DD, not " + quoteInput(a));
            if (!db)
                return fail(error, "--daily dates must be calendar dates written YYYY-MM-DD, not " + quoteInput(b));
            auto span = (toDays(*db) - toDays(*da)).count();
            if (span < 0) return fail(error, "--daily: " + quoteInput(b) + " comes before " + quoteInput(a));
            if (span >= kMaxDays) return fail(error, "--daily covers at most " + std::to_string(kMaxDays) + " days");
            o.dailyFrom = std::string(a);
            o.dailyTo = std::string(b);
        } else {
            return fail(error, "unknown option " + quoteInput(flag) + " for " + o.command);
        }
    }
    return true;
}

} // namespace

std::vector<std::string> dayRange(std::string_view from, std::string_view to) {
    std::vector<std::string> out;
    auto a = parseDate(from), b = parseDate(to);
    if (!a || !b) return out;
    for (auto d = toDays(*a); d <= toDays(*b); d += std::chrono::days{1}) {
        std::chrono::year_month_day ymd{d};
        out.push_back(dayKey({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                              static_cast<int>(static_cast<unsigned>(ymd.day()))}));
    }
    return out;
}

std::optional<Options> parseOptions(std::span<const std::string_view> args, std::string &error) {
    auto bad = [&error](std::string message) -> std::optional<Options> {
        error = std::move(message);
        return std::nullopt;
    };
    Options o;
    o.plan.jobs = defaultJobs();
    if (args.empty()) return bad("a command is needed: play or report");
    o.command = std::string(args[0]);
    size_t positional = o.command == "play" ? 2 : o.command == "report" ? 3 : 0;
    if (positional == 0) return bad("unknown command " + quoteInput(args[0]) + " (play or report)");
    if (args.size() < 1 + positional || args[1].starts_with("--") || args[positional].starts_with("--"))
        return bad(o.command == "play" ? "play takes LOOK N" : "report takes LOOK FROM TO");

    auto config = withLook(gameConfig(), args[1]);
    if (!config) return bad("LOOK must be one of " + lookIds() + ", not " + quoteInput(args[1]));
    o.config = *config;
    o.look = std::string(args[1]);
    if (!parseNumber(args[2], 1, kMaxLevel, o.from))
        return bad("levels are integers from 1 to " + std::to_string(kMaxLevel) + ", not " + quoteInput(args[2]));
    o.to = o.from;
    if (o.command == "report") {
        if (!parseNumber(args[3], 1, kMaxLevel, o.to))
            return bad("levels are integers from 1 to " + std::to_string(kMaxLevel) + ", not " + quoteInput(args[3]));
        if (o.to < o.from) return bad("TO must not be below FROM");
        if (o.to - o.from + 1 > kMaxLevelsPerReport)
            return bad("a report covers at most " + std::to_string(kMaxLevelsPerReport) + " levels");
    }

    bool playerGiven = false, runsGiven = false;
    if (!parseFlags(args.subspan(1 + positional), o, playerGiven, runsGiven, error)) return std::nullopt;
    if (!playerGiven) return bad("--player is required (random, greedy or mcts)");
    if (o.command == "report" && !runsGiven) return bad("--runs is required for a report");
    if (o.boosters) o.plan.stock = startStock();

    int64_t days = o.dailyFrom ? static_cast<int64_t>(dayRange(*o.dailyFrom, *o.dailyTo).size()) : 0;
    int64_t games = (static_cast<int64_t>(o.to - o.from + 1) + days) * o.plan.runs;
    if (games > kMaxGames)
        return bad("that is " + std::to_string(games) + " games; at most " + std::to_string(kMaxGames) +
                   " (fewer --runs or a shorter range)");
    if (o.plan.player.kind == bot::PlayerKind::Mcts && games * o.plan.player.sims > kMaxMctsWork)
        return bad("games times --sims is " + std::to_string(games * o.plan.player.sims) + "; at most " +
                   std::to_string(kMaxMctsWork) + " (fewer --runs, --sims or levels)");
    return o;
}

} // namespace glintara::botcli
