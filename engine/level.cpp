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
    {"XX....XX", "X......X", ""},         {"XXX..XXX", "XX....XX", "X......X"}, {"...XX...", "", ""},
    {"X......X", "........", "...XX..."}, {"XX....XX", "........", "..X..X.."}, {"....", ".XX.", ""},
};

// What sets the three audiences apart; every other number below is shared.
struct Tuning {
    int seedOffset;         // keeps the audiences' levels apart for the same seed
    double fullProgressAt;  // level by which progress reaches 1: how fast levels get harder
    int iceFrom, locksFrom; // first level that may have ice, locks
    int baseMoves;          // moves of an early level, before the spread
    int movesByProgress;    // moves taken away at full progress
    int movesPerHardStep;   // moves taken away per hard step
    double scoreShare;      // score goal as a share of the base score
    int colourNeedBase;     // pieces an early colour goal asks for
};

Tuning tuningFor(Audience a) {
    switch (a) {
    case Audience::Kids: return {1, 120, 18, 45, 30, 3, 1, 0.8, 14};
    case Audience::Adult: return {3, 60, 5, 12, 26, 6, 2, 1.0, 18};
    case Audience::Teen: break;
    }
    return {2, 90, 8, 20, 28, 5, 2, 1.0, 18};
}

// The shared tuning. A chance is for one draw of next(); "after" counts levels
// past the audience's first level with that obstacle.
constexpr int kKidsSmallBoardTo = 12;     // kids start on a 7 by 7 board
constexpr int kScoreOnlyBelow = 3;        // levels 1 and 2 teach the swap: score goals only
constexpr double kLockGoalChance = 0.3;   // goal kinds are tried in this order: lock,
constexpr double kIceGoalChance = 0.5;    // then ice,
constexpr double kColourGoalChance = 0.6; // then colour, else score
constexpr int kMoveSpread = 3;            // 0 to 2 extra moves, so neighbouring levels differ
constexpr int kExtraIceAfter = 10;        // from here ice also comes as an obstacle on other goals
constexpr double kExtraIceChance = 0.3;
constexpr double kIceShareBase = 0.18;        // share of the board's cells under ice,
constexpr double kIceShareByProgress = 0.22;  // growing with progress
constexpr double kIceSharePerHardStep = 0.04; // and with each hard step,
constexpr double kIceShareMax = 0.42;         // up to this
constexpr int kDoubleIceAfter = 15;           // double layers: hard levels this far in, never for kids
constexpr double kDoubleIceChance = 0.35;     // per iced cell
constexpr int kExtraLocksAfter = 10;          // from here locks also come as an obstacle on other goals
constexpr double kExtraLocksChance = 0.25;
constexpr int kLockPicksBase = 3;        // cells picked for a lock (each with its mirror),
constexpr int kLockPicksByProgress = 6;  // more with progress
constexpr int kLockPicksPerHardStep = 2; // and with each hard step
constexpr int kTwoColourGoalsAfter = 30; // adults past this level may collect two colours
constexpr double kTwoColourGoalsChance = 0.5;
constexpr int kColourNeedByProgress = 22; // more pieces to collect as levels go on
constexpr int kColourNeedPerHardStep = 5;
constexpr int kColourNeedOffPerExtraGoal = 6; // two goals each ask for fewer
constexpr int kObstacleColoursMax = 5;        // ice and lock levels: six colours would leave too few lines
constexpr double kStarOneShare = 0.6;         // first star as a share of the base score, unless a score goal sets it
constexpr double kStarTwoOverOne = 1.6;       // second and third stars as multiples of the first
constexpr double kStarThreeOverOne = 2.4;

// The level's generator: the primes spread neighbouring levels and seeds far
// apart. Wrap-around arithmetic: only the low 32 bits seed the generator.
int64_t levelSeed(int n, int64_t seed, const Tuning &t) {
    return static_cast<int64_t>(static_cast<uint64_t>(n) * 7919u + static_cast<uint64_t>(seed) * 104729u +
                                t.seedOffset);
}

// The board's generator gets a seed of its own, so its fill does not replay the
// draws that shaped the level. Like levelSeed it is fixed for good: every
// player's levels and daily board come from it.
int64_t boardSeed(int n, int64_t seed) {
    return static_cast<int64_t>(static_cast<uint64_t>(n) * 31u + static_cast<uint64_t>(seed));
}

// 2 on hard levels, 1 on the fifth levels between them, else 0.
int hardStep(int n) { return isHardLevel(n) ? 2 : n % 5 == 0 ? 1 : 0; }

// Points one move is worth: with fewer colours a move makes more lines.
int pointsPerMove(int colors) { return colors >= 6 ? 210 : colors == 5 ? 300 : 420; }

int roundToHundreds(double x) { return roundHalfUp(x / 100) * 100; }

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

namespace {

// What every step of making one level reads, besides the generator.
struct Making {
    int n;
    Audience audience;
    Tuning t;
    int f;    // hard step
    double p; // progress, 0 to 1
};

// One to three draws: a check draws only when the ones before it failed.
GoalKind drawGoalKind(const Making &m, Rng &rng) {
    if (m.n < kScoreOnlyBelow) return GoalKind::Score;
    if (m.n >= m.t.locksFrom && rng.next() < kLockGoalChance) return GoalKind::Lock;
    if (m.n >= m.t.iceFrom && rng.next() < kIceGoalChance) return GoalKind::Ice;
    if (rng.next() < kColourGoalChance) return GoalKind::Color;
    return GoalKind::Score;
}

std::vector<std::pair<int, int>> boardCells(const Grid8<bool> &mask) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (mask[r][c]) cells.emplace_back(r, c);
    return cells;
}

// Ice for an ice goal, or now and then as an obstacle: random cells of the left
// half, each mirrored onto the right half.
void placeIce(Level &lv, const Making &m, GoalKind kind, const std::vector<std::pair<int, int>> &cells, Rng &rng) {
    if (kind != GoalKind::Ice && !(m.n >= m.t.iceFrom + kExtraIceAfter && rng.next() < kExtraIceChance)) return;
    const int ncells = static_cast<int>(cells.size());
    const int target = roundHalfUp(
        ncells * std::min(kIceShareMax, kIceShareBase + m.p * kIceShareByProgress + m.f * kIceSharePerHardStep));
    const bool doubled = m.n >= m.t.iceFrom + kDoubleIceAfter && m.audience != Audience::Kids && isHardLevel(m.n);
    std::vector<std::pair<int, int>> left;
    for (auto rc : cells)
        if (rc.second <= 3) left.push_back(rc);
    for (int k = static_cast<int>(left.size()) - 1; k >= 1; --k) std::swap(left[k], left[rng.nextInt(k + 1)]);
    const int take = std::min<int>((target + 1) / 2, static_cast<int>(left.size()));
    for (int i = 0; i < take; ++i) {
        const int layers = doubled && rng.next() < kDoubleIceChance ? 2 : 1;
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

// Locks for a lock goal, or now and then as an obstacle, each with its mirror;
// never in the top row.
void placeLocks(Level &lv, const Making &m, GoalKind kind, const std::vector<std::pair<int, int>> &cells, Rng &rng) {
    if (kind != GoalKind::Lock && !(m.n >= m.t.locksFrom + kExtraLocksAfter && rng.next() < kExtraLocksChance)) return;
    const int ncells = static_cast<int>(cells.size());
    const int picks = roundHalfUp(kLockPicksBase + m.p * kLockPicksByProgress + m.f * kLockPicksPerHardStep);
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

// One colour goal, or two of different colours that each ask for fewer pieces.
void addColourGoals(Level &lv, const Making &m, GoalKind kind, Rng &rng) {
    if (kind != GoalKind::Color) return;
    const int count =
        m.audience == Audience::Adult && m.n > kTwoColourGoalsAfter && rng.next() < kTwoColourGoalsChance ? 2 : 1;
    std::vector<int> chosen;
    for (int i = 0; i < count; ++i) {
        int colour;
        do { colour = rng.nextInt(lv.colors); } while (std::find(chosen.begin(), chosen.end(), colour) != chosen.end());
        chosen.push_back(colour);
        const int need = roundHalfUp(m.t.colourNeedBase + m.p * kColourNeedByProgress + m.f * kColourNeedPerHardStep) -
                         (count - 1) * kColourNeedOffPerExtraGoal;
        lv.goals.push_back({GoalKind::Color, colour, need, 0});
    }
}

// The score goal (for a score level, or when no other goal came) and the star
// thresholds, both from the base score: what the level's moves are worth.
void addScoreGoalAndStars(Level &lv, const Making &m, GoalKind kind) {
    const double base = static_cast<double>(lv.moves) * pointsPerMove(lv.colors);
    if (kind == GoalKind::Score || lv.goals.empty())
        lv.goals.push_back({GoalKind::Score, -1, roundToHundreds(base * m.t.scoreShare), 0});
    const Goal &first = lv.goals.front();
    const int x = first.kind == GoalKind::Score ? first.need : roundToHundreds(base * kStarOneShare);
    lv.stars = {x, roundToHundreds(x * kStarTwoOverOne), roundToHundreds(x * kStarThreeOverOne)};
}

} // namespace

// The draws come in this order and no other: mask pattern, goal kind, moves,
// ice, locks, colour goals. Every level a player has seen depends on it.
Level makeLevel(int n, Audience audience, int64_t seed, int moveAdjust, int maxColors) {
    const Tuning t = tuningFor(audience);
    const Making m{n, audience, t, hardStep(n), std::min(1.0, n / t.fullProgressAt)};
    Rng rng(levelSeed(n, seed, t));
    Level lv;
    lv.n = n;
    lv.size = audience == Audience::Kids && n <= kKidsSmallBoardTo ? 7 : 8;
    lv.colors = std::min(colorsFor(n, audience), maxColors);
    lv.mask = buildMask(n, lv.size, rng);
    const GoalKind kind = drawGoalKind(m, rng);
    lv.moves =
        roundHalfUp(t.baseMoves - m.p * t.movesByProgress - m.f * t.movesPerHardStep + rng.nextInt(kMoveSpread)) +
        moveAdjust;
    const std::vector<std::pair<int, int>> cells = boardCells(lv.mask);
    placeIce(lv, m, kind, cells, rng);
    placeLocks(lv, m, kind, cells, rng);
    addColourGoals(lv, m, kind, rng);
    if (kind == GoalKind::Ice || kind == GoalKind::Lock) lv.colors = std::min(lv.colors, kObstacleColoursMax);
    addScoreGoalAndStars(lv, m, kind);
    lv.seed = boardSeed(n, seed);
    return lv;
}

} // namespace glintara
