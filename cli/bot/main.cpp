// glintara-bot: plays generated levels with bots and reports how hard they are.
// `play` prints one JSON document; `report` writes report.json and report.svg into a
// folder and prints one line naming the levels no run won. Bad input gets one line on
// standard error and exit status 2; a progress line on standard error only when it is a
// terminal.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/args.h"
#include "base/help_answer.h"
#include "cli/bot/level_row.h"
#include "cli/bot/options.h"
#include "cli/bot/win_rate_plot.h"
#include "cli/quote_input.h"
#include "game/config/level_for.h"
#include "generated/version.h"

namespace glintara::botcli {
namespace {

using nlohmann::json;

constexpr const char *kUsage =
    "usage: glintara-bot play LOOK N --player P [--runs R] [--sims S] [--rollout random|greedy] [--seed X] "
    "[--boosters] [--jobs J] | report LOOK FROM TO --player P --runs R [...] [--daily FROM-DATE TO-DATE] [--out DIR]";

// --help, and the manual page (help2man reads it).
constexpr std::string_view kHelp =
    "Usage: glintara-bot play LOOK N --player P [OPTION...]\n"
    "  or:  glintara-bot report LOOK FROM TO --player P --runs R [OPTION...]\n"
    "Plays generated levels of glintara with bots and reports how hard they are. play prints\n"
    "one JSON document for level N; report writes report.json and report.svg (the win rate by\n"
    "level) into a folder and prints one line naming the levels no run won.\n"
    "\n"
    "Options:\n"
    "      --player=P                the bot: random, greedy or mcts (required)\n"
    "      --runs=R                  games per level (1 to 10000; required for report)\n"
    "      --sims=S                  mcts: simulations per move (1 to 20000)\n"
    "      --rollout=KIND            mcts: random or greedy roll-outs\n"
    "      --seed=X                  the first game's seed\n"
    "      --boosters                start with a new save's boosters\n"
    "      --jobs=J                  games played at once (1 to 64; default: the cores)\n"
    "      --daily FROM-DATE TO-DATE report: also the daily levels of those days\n"
    "      --out=DIR                 report: the folder (default bot-report)\n"
    "  -h, --help                    show this help and exit\n"
    "      --version                 show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 2 on bad input (one line on standard error), 1 when the\n"
    "report cannot be written.\n";

// Returns the status so that a caller can print and leave in one statement; bad input takes the
// default 2, and a report that cannot be written passes 1.
int fail(std::string_view message, int status = 2) {
    std::cerr << "glintara-bot: " << message << "\n";
    return status;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One line, redrawn with a carriage return, only when standard error is a terminal.
std::function<void(int64_t, int64_t)> progressBar(Clock::time_point start) {
    // An empty function means no progress at all, so redirected output gets no carriage returns.
    if (!isatty(STDERR_FILENO)) return {};
    return [start](int64_t done, int64_t total) {
        constexpr int kWidth = 30;
        // With 500 of 2000 runs done, 30 * 500 / 2000 fills 7 cells and the dots pad the bar to
        // 30; a total of 0 shows as full instead of dividing by it.
        int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(kWidth, '.');
        std::fprintf(stderr, "\r[%s] %3d%%  %lld/%lld runs  %.0f s", bar.c_str(),
                     total ? static_cast<int>(100 * done / total) : 100, static_cast<long long>(done),
                     static_cast<long long>(total), secondsSince(start));
        // The closing call ends the redrawn line, so later messages start on a line of their own.
        if (done >= total) std::fputc('\n', stderr);
        std::fflush(stderr);
    };
}

// The settings that both commands put at the head of their JSON; the simulation count and roll-out
// kind appear only for the bot that uses them.
json planJson(const Options &o) {
    json j{{"look", o.look},
           {"player", bot::playerName(o.plan.player.kind)},
           {"runs", o.plan.runs},
           {"seed", o.plan.seed},
           {"boosters", o.boosters}};
    if (o.plan.player.kind == bot::PlayerKind::Mcts) {
        j["sims"] = o.plan.player.sims;
        j["rollout"] = bot::rolloutName(o.plan.player.rollout);
    }
    return j;
}

int runPlay(const Options &o) {
    // The level is built before the clock starts, so the seconds and the rates cover only the
    // playing.
    Level level = levelFor(o.config, o.from);
    auto start = Clock::now();
    std::vector<bot::LevelStats> stats = bot::playLevels({&level, 1}, o.plan, progressBar(start));
    double seconds = secondsSince(start);
    json doc = planJson(o);
    doc["level"] = o.from;
    json row = levelRow(level, stats[0]);
    // The row is merged into the document's top level rather than nested; a key found in both,
    // such as runs, takes the row's value.
    for (auto it = row.begin(); it != row.end(); ++it) doc[it.key()] = it.value();
    doc["seconds"] = seconds;
    doc["turnsPerSecond"] = seconds > 0 ? static_cast<double>(stats[0].turns) / seconds : 0.0;
    // Counts every turn at the full --sims: 120 turns at 500 simulations in 4 s make 15000 a
    // second.
    if (o.plan.player.kind == bot::PlayerKind::Mcts)
        doc["simulationsPerSecond"] =
            seconds > 0 ? static_cast<double>(stats[0].turns) * o.plan.player.sims / seconds : 0.0;
    std::cout << doc.dump() << "\n";
    return 0;
}

// Falls back to the id given on the command line when no look carries it.
std::string lookName(const Options &o) {
    for (const Look &l : o.config.looks)
        if (l.id == o.look) return std::string(l.name);
    return o.look;
}

// Closing before the test flushes the buffer, so a full disk shows up in the stream's state, as a
// failed open already does.
bool writeFile(const std::filesystem::path &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

int runReport(const Options &o) {
    // Numbered levels come first and daily ones after them, in the order of `days`; everything
    // below relies on this to tell them apart by index.
    std::vector<Level> levels;
    for (int n = o.from; n <= o.to; ++n) levels.push_back(levelFor(o.config, n));
    std::vector<std::string> days = o.dailyFrom ? dayRange(*o.dailyFrom, *o.dailyTo) : std::vector<std::string>{};
    for (const std::string &day : days) levels.push_back(dailyLevel(o.config, day));

    std::error_code ec;
    // The folder is made before any game is played, so a bad path fails at once and not after a
    // long run. The error_code form reports failure without throwing, and a folder that already
    // exists is accepted.
    std::filesystem::create_directories(o.out, ec);
    if (ec || !std::filesystem::is_directory(o.out)) return fail("cannot create the folder " + quoteInput(o.out), 1);

    auto start = Clock::now();
    std::vector<bot::LevelStats> stats = bot::playLevels(levels, o.plan, progressBar(start));
    double seconds = secondsSince(start);

    // FROM 5 TO 9 gives 5, so stats[4] belongs to level 9 and stats[5] to days[0].
    const size_t count = static_cast<size_t>(o.to) - static_cast<size_t>(o.from) + 1;
    json doc = planJson(o);
    doc["from"] = o.from;
    doc["to"] = o.to;
    json rows = json::array(), daily = json::array(), never = json::array(), neverDaily = json::array();
    std::vector<PlotPoint> points;
    for (size_t i : bot::neverWon(stats)) {
        if (i < count) never.push_back(levels[i].n);
        else neverDaily.push_back(days[i - count]);
    }
    for (size_t i = 0; i < levels.size(); ++i) {
        json row = levelRow(levels[i], stats[i]);
        // Only numbered levels have a place in the difficulty string and on the plot; a daily row
        // carries its date instead.
        if (i < count) {
            BalanceMark mark = balanceMark(o.config, levels[i].n);
            row["balance"] = mark.ch;
            row["adjust"] = mark.adjust;
            row["reroll"] = mark.reroll;
            rows.push_back(row);
            points.push_back({levels[i].n, stats[i].winRate(), mark});
        } else {
            row["date"] = days[i - count];
            daily.push_back(row);
        }
    }
    doc["levels"] = rows;
    // The daily keys appear only when days were asked for, so an absent key differs from an empty
    // list.
    if (o.dailyFrom) doc["daily"] = daily;
    doc["neverWon"] = never;
    if (o.dailyFrom) doc["neverWonDaily"] = neverDaily;

    std::string subtitle = std::string(bot::playerName(o.plan.player.kind)) + " bot";
    if (o.plan.player.kind == bot::PlayerKind::Mcts)
        subtitle += " (" + std::to_string(o.plan.player.sims) + " simulations a move, " +
                    std::string(bot::rolloutName(o.plan.player.rollout)) + " roll-outs)";
    subtitle += ", " + std::to_string(o.plan.runs) + " runs per level, seed " + std::to_string(o.plan.seed) +
                (o.boosters ? ", with boosters" : "") + "; bands: the difficulty string";
    std::string title =
        "glintara · " + lookName(o) + ": win rate by level " + std::to_string(o.from) + "–" + std::to_string(o.to);

    std::filesystem::path dir(o.out);
    // If the JSON cannot be written, the plot is not attempted.
    if (!writeFile(dir / "report.json", doc.dump(1) + "\n") ||
        !writeFile(dir / "report.svg", winRatePlot(title, subtitle, points)))
        return fail("cannot write the report into " + quoteInput(o.out), 1);

    // Levels 12 and 40 give "never won: 12 40", and each unbeaten day follows with the word daily
    // before it.
    std::string line = "never won:";
    if (never.empty() && neverDaily.empty()) line += " none";
    for (const json &n : never) line.append(" ").append(std::to_string(n.get<int>()));
    for (const json &d : neverDaily) line.append(" daily ").append(d.get<std::string>());
    std::cout << line << "\n";
    // The timing goes to standard error, so standard output holds just the line above.
    std::fprintf(stderr, "glintara-bot: %zu levels x %d runs in %.1f s\n", levels.size(), o.plan.runs, seconds);
    return 0;
}

int run(std::span<const std::string_view> args) {
    std::string error;
    std::optional<Options> options = parseOptions(args, error);
    // The usage text is added only when no arguments were given; other mistakes keep to the one
    // specific message.
    if (!options) return fail(error + (args.empty() ? std::string("; ") + kUsage : ""));
    // parseOptions lets through only play and report, so anything else here is a report.
    return options->command == "play" ? runPlay(*options) : runReport(*options);
}

} // namespace
} // namespace glintara::botcli

int main(int argc, char **argv) {
    std::vector<std::string_view> words = glintara::argWords(argc, argv);
    // Help and version are answered before parsing, so they work without the arguments a command
    // requires.
    if (auto answered =
            glintara::answerHelpOrVersion(words, "glintara-bot", glintara::kVersion, glintara::botcli::kHelp))
        return *answered;
    return glintara::botcli::run(words);
}
