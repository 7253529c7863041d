#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace glintara {

enum class Audience { Kids, Teen, Adult };
enum class GoalKind { Score, Ice, Lock, Color };

std::optional<Audience> parseAudience(std::string_view text);
std::string_view audienceName(Audience a);
std::optional<GoalKind> parseGoalKind(std::string_view text);
std::string_view goalKindName(GoalKind k);

struct Goal {
    GoalKind kind = GoalKind::Score;
    int color = -1; // only for colour goals
    int need = 0;
    int have = 0;
    friend bool operator==(const Goal &, const Goal &) = default;
};

template <class T> using Grid8 = std::array<std::array<T, 8>, 8>;

struct Level {
    int n = 1;
    int size = 8;
    int colors = 5;
    int moves = 0;
    Grid8<bool> mask{}; // true on the board
    Grid8<int> ice{};   // layers 0..2
    Grid8<bool> lock{};
    std::vector<Goal> goals;
    std::array<int, 3> stars{};
    int64_t seed = 0;
    friend bool operator==(const Level &, const Level &) = default;
};

struct Rng;

// Every tenth level is hard: fewer moves, more ice and locks, and a "Hard" tag
// on its start card and map node, which must name the levels made harder here.
constexpr bool isHardLevel(int n) { return n % 10 == 0; }

// Levels are generated, never stored: the same arguments give the same level.
// `maxColors` caps the colour count for looks with fewer pictures.
Level makeLevel(int n, Audience audience, int64_t seed = 0, int moveAdjust = 0, int maxColors = 6);
Grid8<bool> buildMask(int n, int size, Rng &rng);

} // namespace glintara
