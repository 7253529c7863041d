#include "engine/level.h"

#include <algorithm>
#include <cmath>

#include "engine/rng.h"

namespace glintara {

namespace {

// Halves up; every value rounded here is positive.
int roundHalfUp(double x) { return static_cast<int>(std::floor(x + 0.5)); }

// Cut-out patterns: row t applies to board rows t and 7 - t; short rows are padded with ".".
constexpr std::string_view kPatterns[6][3] = {
    {"XX....XX", "X......X", ""},
    {"XXX..XXX", "XX....XX", "X......X"},
    {"...XX...", "", ""},
    {"X......X", "........", "...XX..."},
    {"XX....XX", "........", "..X..X.."},
    {"....", ".XX.", ""},
};

struct Tuning {
    int A;            // seed offset
    double D;         // levels until full progress
    int I, L;         // first level with ice, with locks
    int B, Mp, Mf;    // moves: base, progress and hard-step reductions
    double S;         // score goal share of the base score
};

Tuning tuningFor(Audience a) {
    switch (a) {
    case Audience::Kids: return {1, 120, 18, 45, 30, 3, 1, 0.8};
    case Audience::Adult: return {3, 60, 5, 12, 26, 6, 2, 1.0};
    case Audience::Teen: break;
    }
    return {2, 90, 8, 20, 28, 5, 2, 1.0};
}

int colorsFor(int n, Audience a) {
    switch (a) {
    case Audience::Kids: return n <= 25 ? 4 : 5;
    case Audience::Adult:
        if (n <= 15) return 5;
        if (n <= 60) return n % 4 == 0 ? 6 : 5;
        return 6;
    case Audience::Teen: break;
    }
    return n <= 40 ? 5 : (n % 5 == 0 ? 6 : 5);
}

} // namespace

std::optional<Audience> parseAudience(std::string_view text) {
    if (text == "kids") return Audience::Kids;
    if (text == "teen") return Audience::Teen;
    if (text == "adult") return Audience::Adult;
    return std::nullopt;
}

std::string_view audienceName(Audience a) {
    switch (a) {
    case Audience::Kids: return "kids";
    case Audience::Adult: return "adult";
    case Audience::Teen: break;
    }
    return "teen";
}

std::optional<GoalKind> parseGoalKind(std::string_view text) {
    if (text == "score") return GoalKind::Score;
    if (text == "ice") return GoalKind::Ice;
    if (text == "lock") return GoalKind::Lock;
    if (text == "color") return GoalKind::Color;
    return std::nullopt;
}

std::string_view goalKindName(GoalKind k) {
    switch (k) {
    case GoalKind::Ice: return "ice";
    case GoalKind::Lock: return "lock";
    case GoalKind::Color: return "color";
    case GoalKind::Score: break;
    }
    return "score";
}

Grid8<bool> buildMask(int n, int size, Rng &rng) {
    Grid8<bool> mask{};
    const int o = (8 - size) / 2;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) mask[r][c] = r >= o && r < o + size && c >= o && c < o + size;
    if (n >= 4 && n % 3 != 0) {
        const auto &pattern = kPatterns[rng.nextInt(6)];
        for (int t = 0; t < 3; ++t)
            for (int c = 0; c < static_cast<int>(pattern[t].size()); ++c)
                if (pattern[t][c] == 'X') mask[t][c] = mask[7 - t][c] = false;
    }
    return mask;
}

Level makeLevel(int n, Audience audience, int64_t seed, int moveAdjust, int maxColors) {
    const Tuning t = tuningFor(audience);
    // Wrap-around arithmetic: only the low 32 bits seed the generator.
    Rng rng(static_cast<int64_t>(static_cast<uint64_t>(n) * 7919u + static_cast<uint64_t>(seed) * 104729u + t.A));
    Level lv;
    lv.n = n;
    lv.size = audience == Audience::Kids && n <= 12 ? 7 : 8;
    lv.colors = std::min(colorsFor(n, audience), maxColors);
    lv.mask = buildMask(n, lv.size, rng);

    const int f = n % 10 == 0 ? 2 : n % 5 == 0 ? 1 : 0;
    const double p = std::min(1.0, n / t.D);

    GoalKind kind;
    if (n < 3)
        kind = GoalKind::Score;
    else if (n >= t.L && rng.next() < 0.3)
        kind = GoalKind::Lock;
    else if (n >= t.I && rng.next() < 0.5)
        kind = GoalKind::Ice;
    else if (rng.next() < 0.6)
        kind = GoalKind::Color;
    else
        kind = GoalKind::Score;

    lv.moves = roundHalfUp(t.B - p * t.Mp - f * t.Mf + rng.nextInt(3)) + moveAdjust;

    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (lv.mask[r][c]) cells.emplace_back(r, c);
    const int ncells = static_cast<int>(cells.size());

    if (kind == GoalKind::Ice || (n >= t.I + 10 && rng.next() < 0.3)) {
        const int target = roundHalfUp(ncells * std::min(0.42, 0.18 + p * 0.22 + f * 0.04));
        const bool doubled = n >= t.I + 15 && audience != Audience::Kids && f == 2;
        std::vector<std::pair<int, int>> left;
        for (auto rc : cells)
            if (rc.second <= 3) left.push_back(rc);
        for (int k = static_cast<int>(left.size()) - 1; k >= 1; --k) std::swap(left[k], left[rng.nextInt(k + 1)]);
        const int take = std::min<int>((target + 1) / 2, static_cast<int>(left.size()));
        for (int i = 0; i < take; ++i) {
            const int layers = doubled && rng.next() < 0.35 ? 2 : 1;
            auto [r, c] = left[i];
            lv.ice[r][c] = layers;
            if (lv.mask[r][7 - c]) lv.ice[r][7 - c] = layers;
        }
        if (kind == GoalKind::Ice) {
            int need = 0;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) need += lv.ice[r][c] > 0;
            lv.goals.push_back({GoalKind::Ice, -1, need, 0});
        }
    }

    if (kind == GoalKind::Lock || (n >= t.L + 10 && rng.next() < 0.25)) {
        const int picks = roundHalfUp(3 + p * 6 + f * 2);
        for (int i = 0; i < picks && ncells > 0; ++i) {
            auto [r, c] = cells[rng.nextInt(ncells)];
            if (r == 0) continue;
            lv.lock[r][c] = true;
            lv.lock[r][7 - c] = lv.mask[r][7 - c];
        }
        if (kind == GoalKind::Lock) {
            int need = 0;
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) need += lv.lock[r][c];
            lv.goals.push_back({GoalKind::Lock, -1, need, 0});
        }
    }

    if (kind == GoalKind::Color) {
        const int m = audience == Audience::Adult && n > 30 && rng.next() < 0.5 ? 2 : 1;
        const int K = audience == Audience::Kids ? 14 : 18;
        std::vector<int> chosen;
        for (int i = 0; i < m; ++i) {
            int colour;
            do {
                colour = rng.nextInt(lv.colors);
            } while (std::find(chosen.begin(), chosen.end(), colour) != chosen.end());
            chosen.push_back(colour);
            lv.goals.push_back({GoalKind::Color, colour, roundHalfUp(K + p * 22 + f * 5) - (m - 1) * 6, 0});
        }
    }

    if (kind == GoalKind::Ice || kind == GoalKind::Lock) lv.colors = std::min(lv.colors, 5);

    const int V = lv.colors >= 6 ? 210 : lv.colors == 5 ? 300 : 420;
    const double b = static_cast<double>(lv.moves) * V;
    if (kind == GoalKind::Score || lv.goals.empty())
        lv.goals.push_back({GoalKind::Score, -1, roundHalfUp(b * t.S / 100) * 100, 0});

    const int x = lv.goals.front().kind == GoalKind::Score ? lv.goals.front().need : roundHalfUp(b * 0.6 / 100) * 100;
    lv.stars = {x, roundHalfUp(x * 1.6 / 100) * 100, roundHalfUp(x * 2.4 / 100) * 100};
    lv.seed = static_cast<int64_t>(static_cast<uint64_t>(n) * 31u + static_cast<uint64_t>(seed));
    return lv;
}

} // namespace glintara
