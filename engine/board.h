#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "engine/cell.h"
#include "engine/level.h"
#include "engine/phase.h"
#include "engine/rng.h"

namespace glintara {

struct ColourBits;

// A line of three or more of one colour, left to right or top to bottom.
struct Run {
    Pos start;
    int len = 0;
    bool vertical = false; // "v" when true, "h" otherwise
    Pos cell(int i) const { return vertical ? Pos{start.r + i, start.c} : Pos{start.r, start.c + i}; }
};

// At most two runs per row and per column fit in eight cells.
struct RunList {
    std::array<Run, 32> items;
    int count = 0;
    bool empty() const { return count == 0; }
    const Run *begin() const { return items.data(); }
    const Run *end() const { return items.data() + count; }
};

using Phases = std::vector<Phase>;

// Every legal pair of a board at once, as bit sets over positions r * 8 + c: bit p of
// `right` is the pair (p, its right neighbour), bit p of `down` the pair (p, the cell
// below). Exactly the pairs canSwap accepts; a search lists them without 112 trials.
struct MoveSet {
    uint64_t right = 0, down = 0;
    bool empty() const { return (right | down) == 0; }
    int count() const { return __builtin_popcountll(right) + __builtin_popcountll(down); }
    // Whether the pair of neighbours a, b (either order) is in the set.
    bool has(Pos a, Pos b) const {
        const Pos first = a.r * kSide + a.c < b.r * kSide + b.c ? a : b;
        const int p = first.r * kSide + first.c;
        if (a.r == b.r && (a.c - b.c == 1 || b.c - a.c == 1)) return right >> p & 1;
        if (a.c == b.c && (a.r - b.r == 1 || b.r - a.r == 1)) return down >> p & 1;
        return false;
    }
    // Calls f(a, b) for each pair in hint order: reading order, across before down.
    template <class F> void forEach(F f) const {
        for (uint64_t all = right | down; all != 0; all &= all - 1) {
            const int p = __builtin_ctzll(all);
            const Pos a{p / kSide, p % kSide};
            if (right >> p & 1) f(a, Pos{a.r, a.c + 1});
            if (down >> p & 1) f(a, Pos{a.r + 1, a.c});
        }
    }
};

// One attempt at one level: the grid, moves, score and goals, and the one
// generator every random choice on the board is drawn from. All of a turn is
// resolved before the call returns; the phases only record what happened.
class Board {
public:
    explicit Board(const Level &level);

    Level lv;
    Grid8<Cell> g{};
    Rng rng;
    int moves = 0;
    int score = 0;
    Goals goals;
    int nid = 1;

    // Basic queries.
    bool in(int r, int c) const { return r >= 0 && r < kSide && c >= 0 && c < kSide && !g[r][c].hole; }
    bool in(Pos p) const { return in(p.r, p.c); }
    int cl(int r, int c) const { return in(r, c) ? g[r][c].c : -9; }
    bool won() const;
    int stars() const;

    // Matching, legal moves and reshuffle.
    RunList runs() const;
    bool canSwap(Pos a, Pos b);
    void swapRaw(Pos a, Pos b);
    std::optional<std::array<Pos, 2>> hint();
    bool hasMove() { return !legalMoves().empty(); }
    MoveSet legalMoves() const;
    void shuffle(int depth = 0);

    // Turn resolution.
    Phases swap(Pos a, Pos b);
    Phases smash(int r, int c);
    Phases bonus();

    // The insertion-ordered clear queue: position -> the kind recorded as `by`.
    struct Queue {
        // Only `has` and the first `count` of `order` are read, so the rest stays uninitialised.
        std::array<int, 64> order; // positions r * 8 + c, in insertion order
        std::array<Special, 64> kind;
        std::array<bool, 64> has{};
        int count = 0;
        void add(const Board &b, int r, int c, Special by);
        void remove(int r, int c);
    };

    // Internal steps of resolution; public so tests can drive them directly.
    Phase combo(Pos a, Pos b);
    void cascade(std::span<const Pos> moved, Phases &out);
    void clear(const Queue &queue, Phase &phase);
    void hitIce(int r, int c, Phase &phase);
    int mostColor() const;
    void goal(GoalKind kind, int amount, int colour = -1);
    void gravity(Phase &phase);

private:
    void fill();
    bool anyRun() const;
    bool swappable(Pos a, Pos b) const;
    static RunList runsOf(const ColourBits &bits);
    static MoveSet movesOf(const ColourBits &bits);
    // The cascade on a grid whose bit sets are `bits`; they follow the grid to its end.
    void cascadeFrom(ColourBits &bits, std::span<const Pos> moved, Phases &out);
    void addScore(int points, Phase &phase);
    void clearOne(int r, int c, Phase &phase);
};

} // namespace glintara
