// Engine benchmarks: `make bench`, or build/bench/engine_bench --benchmark_filter=Swap
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/board.h"

namespace glintara {
namespace {

// Every legal pair in reading order, as random play picks among them.
std::vector<std::array<Pos, 2>> legalPairs(const Board &b) {
    std::vector<std::array<Pos, 2>> out;
    b.legalMoves().forEach([&](Pos a, Pos p) { out.push_back({a, p}); });
    return out;
}

Level sampleLevel(int i) { return makeLevel(1 + i % 150, static_cast<Audience>(i % 3), i); }

// Boards in mid-game with a random legal swap each, so the timed loop only resolves.
struct Position {
    Board board;
    std::array<Pos, 2> pair;
};

const std::vector<Position> &positions() {
    static const std::vector<Position> all = [] {
        std::vector<Position> out;
        Rng pick(99);
        for (int i = 0; out.size() < 2000; ++i) {
            Board b(sampleLevel(i));
            while (b.moves > 0 && !b.won()) {
                auto pairs = legalPairs(b);
                if (pairs.empty()) break;
                auto pair = pairs[pick.nextInt(static_cast<int>(pairs.size()))];
                out.push_back({b, pair});
                b.swap(pair[0], pair[1]);
            }
        }
        return out;
    }();
    return all;
}

void MakeLevel(benchmark::State &state) {
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sampleLevel(i++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MakeLevel);

void BuildBoard(benchmark::State &state) {
    std::vector<Level> levels;
    for (int i = 0; i < 256; ++i) levels.push_back(sampleLevel(i));
    int i = 0;
    for (auto _ : state) {
        Board b(levels[i++ & 255]);
        benchmark::DoNotOptimize(b.g);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildBoard);

// The copy of the board that the swap benchmark makes, measured alone.
void CopyBoard(benchmark::State &state) {
    const auto &all = positions();
    size_t i = 0;
    for (auto _ : state) {
        Board b = all[i++ % all.size()].board;
        benchmark::DoNotOptimize(b.g);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CopyBoard);

// One legal swap resolved in full: combination, cascades, refill, goals, the
// follow-up hasMove and the shuffle when it triggers.
void Swap(benchmark::State &state) {
    const auto &all = positions();
    size_t i = 0;
    for (auto _ : state) {
        const Position &p = all[i++ % all.size()];
        Board b = p.board;
        benchmark::DoNotOptimize(b.swap(p.pair[0], p.pair[1]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Swap);

void HasMove(benchmark::State &state) {
    const auto &all = positions();
    size_t i = 0;
    for (auto _ : state) {
        Board b = all[i++ % all.size()].board;
        benchmark::DoNotOptimize(b.hasMove());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HasMove);

// A whole level: random legal swaps (chosen by listing every legal pair) until
// won or out of moves, then the bonus.
void PlayLevel(benchmark::State &state) {
    int i = 0;
    int64_t swaps = 0;
    for (auto _ : state) {
        Board b(sampleLevel(i));
        Rng pick(i++);
        while (b.moves > 0 && !b.won()) {
            auto pairs = legalPairs(b);
            if (pairs.empty()) break;
            auto pair = pairs[pick.nextInt(static_cast<int>(pairs.size()))];
            benchmark::DoNotOptimize(b.swap(pair[0], pair[1]));
            ++swaps;
        }
        if (b.won()) benchmark::DoNotOptimize(b.bonus());
    }
    state.counters["swaps/level"] = benchmark::Counter(static_cast<double>(swaps) / state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PlayLevel);

} // namespace
} // namespace glintara

BENCHMARK_MAIN();
