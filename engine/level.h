#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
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

// A level's goals, held inside the record so that a board and its copies never touch the
// heap. A level has at most kMaxGoals goals (6; levels read from JSON with more are refused),
// and push_back beyond the capacity is ignored rather than overrunning.
inline constexpr int kMaxGoals = 6;

class Goals {
public:
    using value_type = Goal;
    using iterator = Goal *;
    using const_iterator = const Goal *;

    Goals() = default;
    Goals(std::initializer_list<Goal> list) {
        for (const Goal &g : list) push_back(g);
    }

    void push_back(const Goal &g) {
        if (n_ < kMaxGoals) items_[n_++] = g;
    }
    void clear() { n_ = 0; }
    size_t size() const { return static_cast<size_t>(n_); }
    bool empty() const { return n_ == 0; }
    Goal &operator[](size_t i) { return items_[i]; }
    const Goal &operator[](size_t i) const { return items_[i]; }
    Goal &front() { return items_[0]; }
    const Goal &front() const { return items_[0]; }
    Goal &back() { return items_[n_ - 1]; }
    const Goal &back() const { return items_[n_ - 1]; }
    Goal *data() { return items_.data(); }
    const Goal *data() const { return items_.data(); }
    Goal *begin() { return items_.data(); }
    Goal *end() { return items_.data() + n_; }
    const Goal *begin() const { return items_.data(); }
    const Goal *end() const { return items_.data() + n_; }
    friend bool operator==(const Goals &a, const Goals &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<Goal, kMaxGoals> items_{};
    int n_ = 0;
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
    Goals goals;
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
