/*
 * Turns the command-line words into one checked set of options or a single line of error.
 * parseOptions takes the command, look and levels by position, hands the words after them to
 * parseFlags, and last checks what depends on several values together: the required flags and the
 * total amount of play. The first problem found ends the parse, since each helper stores its
 * message in the shared `error` and returns false or nothing. The report expands its days with the
 * same dayRange that the total is counted with.
 */
#include "cli/bot/options.h"

#include <chrono>
#include <thread>

#include "base/args.h"
#include "base/date.h"
#include "base/whole_number.h"
#include "cli/look_ids.h"
#include "cli/quote_input.h"
#include "game/config/boosters.h"

namespace glintara::botcli {
namespace {

// A count of days, so that differences and one-day steps cross month ends and leap days correctly.
std::chrono::sys_days toDays(const Date &d) {
    return std::chrono::sys_days{std::chrono::year{d.year} / std::chrono::month{static_cast<unsigned>(d.month)} /
                                 std::chrono::day{static_cast<unsigned>(d.day)}};
}

int defaultJobs() {
    // hardware_concurrency may return 0 when the number is unknown; 96 cores are held to 64 jobs.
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

// Returns false so that a reader can store its message and leave in one statement.
bool fail(std::string &error, std::string message) {
    error = std::move(message);
    return false;
}

// The number is how many values follow: none for --boosters, two for --daily.
constexpr Flag kPlayFlags[] = {{"--boosters", 0}, {"--player"}, {"--rollout"}, {"--runs"},
                               {"--sims"},        {"--seed"},   {"--jobs"}};
// A report takes play's flags and its own two.
constexpr Flag kReportFlags[] = {{"--boosters", 0}, {"--player"}, {"--rollout"}, {"--runs"},    {"--sims"},
                                 {"--seed"},        {"--jobs"},   {"--out"},     {"--daily", 2}};

// An integer flag's value within [1, max].
bool readCount(std::string_view flag, std::string_view v, int max, int &out, std::string &error) {
    // `out` is written only on success, so a bad value leaves the default in place.
    std::optional<int> n = wholeNumber(v, 1, max);
    if (!n)
        return fail(error, std::string(flag) + " must be an integer from 1 to " + std::to_string(max) + ", not " +
                               quoteInput(v));
    out = *n;
    return true;
}

// The flags after the positional arguments.
bool parseFlags(std::span<const std::string_view> words, Options &o, bool &playerGiven, bool &runsGiven,
                std::string &error) {
    // Each command reads against its own list, so --out or --daily after play is refused by name.
    std::span<const Flag> flags = o.command == "report" ? std::span<const Flag>(kReportFlags) : kPlayFlags;
    for (const Arg &arg : readArgs(words, {.flags = flags})) {
        std::string_view flag = arg.word;
        if (arg.kind == Arg::Kind::Missing)
            return fail(error,
                        flag == "--daily" ? "--daily takes FROM-DATE TO-DATE" : std::string(flag) + " needs a value");
        // A stray word without dashes ends here too.
        if (arg.kind != Arg::Kind::Flag) return fail(error, "unknown option " + quoteInput(flag) + " for " + o.command);
        std::string_view v = arg.values.empty() ? std::string_view() : arg.values[0];
        if (flag == "--boosters") {
            o.boosters = true;
        } else if (flag == "--player") {
            auto kind = bot::parsePlayerKind(v);
            if (!kind) return fail(error, "--player must be random, greedy or mcts, not " + quoteInput(v));
            o.plan.player.kind = *kind;
            playerGiven = true;
        } else if (flag == "--rollout") {
            auto r = bot::parseRollout(v);
            if (!r) return fail(error, "--rollout must be random or greedy, not " + quoteInput(v));
            o.plan.player.rollout = *r;
        } else if (flag == "--runs") {
            if (!readCount(flag, v, kMaxRuns, o.plan.runs, error)) return false;
            runsGiven = true;
        } else if (flag == "--sims") {
            if (!readCount(flag, v, kMaxSims, o.plan.player.sims, error)) return false;
        } else if (flag == "--jobs") {
            if (!readCount(flag, v, kMaxJobs, o.plan.jobs, error)) return false;
        } else if (flag == "--seed") {
            std::optional<uint64_t> seed = wholeNumber<uint64_t>(v);
            if (!seed) return fail(error, "--seed must be a non-negative integer, not " + quoteInput(v));
            o.plan.seed = *seed;
        } else if (flag == "--out") {
            if (v.empty()) return fail(error, "--out needs a folder name");
            o.out = std::string(v);
        } else {
            // Only --daily is left, and its two values are both present because Missing was
            // handled above.
            std::string_view a = arg.values[0], b = arg.values[1];
            auto da = parseDate(a), db = parseDate(b);
            if (!da)
                return fail(error, "--daily dates must be calendar dates written YYYY-MM-DD, not " + quoteInput(a));
            if (!db)
                return fail(error, "--daily dates must be calendar dates written YYYY-MM-DD, not " + quoteInput(b));
            // One day alone has a span of 0, so a span of 365 covers the full 366 days and 366 is
            // refused.
            auto span = (toDays(*db) - toDays(*da)).count();
            if (span < 0) return fail(error, "--daily: " + quoteInput(b) + " comes before " + quoteInput(a));
            if (span >= kMaxDays) return fail(error, "--daily covers at most " + std::to_string(kMaxDays) + " days");
            o.dailyFrom = std::string(a);
            o.dailyTo = std::string(b);
        }
    }
    return true;
}

} // namespace

std::vector<std::string> dayRange(std::string_view from, std::string_view to) {
    std::vector<std::string> out;
    // A bad date gives an empty list, as does a `from` later than `to`.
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
    // Set before the flags are read, so that --jobs overrides it.
    o.plan.jobs = defaultJobs();
    if (args.empty()) return bad("a command is needed: play or report");
    o.command = std::string(args[0]);
    // The number of words expected after the command; 0 doubles as the sign of an unknown one.
    size_t positional = o.command == "play" ? 2 : o.command == "report" ? 3 : 0;
    if (positional == 0) return bad("unknown command " + quoteInput(args[0]) + " (play or report)");
    // The size test comes first because the other two index into `args`; `play LOOK --runs 5` is
    // told about the missing N, not about a bad number.
    if (args.size() < 1 + positional || args[1].starts_with("--") || args[positional].starts_with("--"))
        return bad(o.command == "play" ? "play takes LOOK N" : "report takes LOOK FROM TO");

    auto config = withLook(gameConfig(), args[1]);
    if (!config) return bad("LOOK must be one of " + lookIds() + ", not " + quoteInput(args[1]));
    o.config = *config;
    o.look = std::string(args[1]);
    auto level = [](std::string_view text) { return wholeNumber(text, 1, kMaxLevel); };
    auto badLevel = [&bad](std::string_view text) {
        return bad("levels are integers from 1 to " + std::to_string(kMaxLevel) + ", not " + quoteInput(text));
    };
    std::optional<int> from = level(args[2]);
    if (!from) return badLevel(args[2]);
    // play stops here with both ends equal, which makes the count below one level.
    o.from = o.to = *from;
    if (o.command == "report") {
        std::optional<int> to = level(args[3]);
        if (!to) return badLevel(args[3]);
        o.to = *to;
        if (o.to < o.from) return bad("TO must not be below FROM");
        // Both ends count, so 1 to 1000 is just allowed; TO below FROM was ruled out first.
        if (o.to - o.from + 1 > kMaxLevelsPerReport)
            return bad("a report covers at most " + std::to_string(kMaxLevelsPerReport) + " levels");
    }

    bool playerGiven = false, runsGiven = false;
    if (!parseFlags(args.subspan(1 + positional), o, playerGiven, runsGiven, error)) return std::nullopt;
    if (!playerGiven) return bad("--player is required (random, greedy or mcts)");
    if (o.command == "report" && !runsGiven) return bad("--runs is required for a report");
    if (o.boosters) o.plan.stock = startStock();

    int64_t days = o.dailyFrom ? static_cast<int64_t>(dayRange(*o.dailyFrom, *o.dailyTo).size()) : 0;
    // 100 levels and 7 days at 50 runs make 5350 games. The cast widens the arithmetic to 64 bits,
    // which carries over to the product with --sims below.
    int64_t games = (static_cast<int64_t>(o.to - o.from + 1) + days) * o.plan.runs;
    if (games > kMaxGames)
        return bad("that is " + std::to_string(games) + " games; at most " + std::to_string(kMaxGames) +
                   " (fewer --runs or a shorter range)");
    // The games were capped first, so this product is at most 2,000,000 * 20,000 and fits; 200
    // levels at 50 runs and 4000 simulations reach the limit exactly and pass.
    if (o.plan.player.kind == bot::PlayerKind::Mcts && games * o.plan.player.sims > kMaxMctsWork)
        return bad("games times --sims is " + std::to_string(games * o.plan.player.sims) + "; at most " +
                   std::to_string(kMaxMctsWork) + " (fewer --runs, --sims or levels)");
    return o;
}

} // namespace glintara::botcli
