#include "engine/board.h"

#include <cstdlib>

namespace glintara {

namespace {

// Colours as the line scans read them: holes read -9, empty cells -1.
Grid8<int> colourGrid(const Board &b) {
    Grid8<int> k;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) k[r][c] = b.g[r][c].hole ? -9 : b.g[r][c].c;
    return k;
}

} // namespace

RunList Board::runs() const {
    const Grid8<int> k = colourGrid(*this);
    RunList out;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide;) {
            int e = c + 1;
            while (e < kSide && k[r][e] == k[r][c]) ++e;
            if (k[r][c] >= 0 && e - c >= 3) out.items[out.count++] = Run{{r, c}, e - c, false};
            c = e;
        }
    for (int c = 0; c < kSide; ++c)
        for (int r = 0; r < kSide;) {
            int e = r + 1;
            while (e < kSide && k[e][c] == k[r][c]) ++e;
            if (k[r][c] >= 0 && e - r >= 3) out.items[out.count++] = Run{{r, c}, e - r, true};
            r = e;
        }
    return out;
}

bool Board::anyRun() const {
    const Grid8<int> k = colourGrid(*this);
    for (int a = 0; a < kSide; ++a)
        for (int b = 0; b + 2 < kSide; ++b) {
            if (k[a][b] >= 0 && k[a][b] == k[a][b + 1] && k[a][b] == k[a][b + 2]) return true;
            if (k[b][a] >= 0 && k[b][a] == k[b + 1][a] && k[b][a] == k[b + 2][a]) return true;
        }
    return false;
}

void Board::swapRaw(Pos a, Pos b) {
    Cell &x = g[a.r][a.c], &y = g[b.r][b.c];
    std::swap(x.c, y.c);
    std::swap(x.sp, y.sp);
    std::swap(x.id, y.id);
}

// Whether a line of three or more passes through p, in either direction.
bool Board::lineThrough(Pos p) const {
    int k = cl(p.r, p.c);
    if (k < 0) return false;
    auto reach = [&](int dr, int dc) {
        int n = 0;
        while (cl(p.r + dr * (n + 1), p.c + dc * (n + 1)) == k) ++n;
        return n;
    };
    return reach(0, -1) + reach(0, 1) >= 2 || reach(-1, 0) + reach(1, 0) >= 2;
}

// The rules of a legal pair before any trial: neighbours, unlocked, filled.
bool Board::swappable(Pos a, Pos b) const {
    if (!in(a) || !in(b) || std::abs(a.r - b.r) + std::abs(a.c - b.c) != 1) return false;
    const Cell &x = g[a.r][a.c], &y = g[b.r][b.c];
    return !x.lock && !y.lock && !x.empty() && !y.empty();
}

// Whether any line stands after exchanging a and b. Only the two swapped
// cells change, so a line after the exchange either passes through one of
// them or stood before it (`standing`); that avoids rescanning the board.
bool Board::trial(Pos a, Pos b, bool standing) {
    const Cell &x = g[a.r][a.c], &y = g[b.r][b.c];
    if ((x.sp != Special::None && y.sp != Special::None) || x.sp == Special::Color || y.sp == Special::Color)
        return true;
    if (standing) return true;
    swapRaw(a, b);
    bool line = lineThrough(a) || lineThrough(b);
    swapRaw(a, b);
    return line;
}

bool Board::canSwap(Pos a, Pos b) {
    return swappable(a, b) && trial(a, b, anyRun());
}

std::optional<std::array<Pos, 2>> Board::hint() {
    const bool standing = anyRun();
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            for (Pos n : {Pos{r, c + 1}, Pos{r + 1, c}}) {
                Pos a{r, c};
                if (swappable(a, n) && trial(a, n, standing)) return std::array<Pos, 2>{a, n};
            }
    return std::nullopt;
}

void Board::shuffle(int depth) {
    std::array<Pos, 64> movable;
    int count = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (in(r, c) && !g[r][c].lock && !g[r][c].empty()) movable[count++] = {r, c};
    auto settled = [&] { return !anyRun() && hasMove(); };

    struct Piece { int c; Special sp; int id; };
    std::array<Piece, 64> pieces;
    for (int attempt = 0; attempt < 60; ++attempt) {
        for (int i = 0; i < count; ++i) {
            const Cell &x = g[movable[i].r][movable[i].c];
            pieces[i] = {x.c, x.sp, x.id};
        }
        for (int k = count - 1; k >= 1; --k) std::swap(pieces[k], pieces[rng.nextInt(k + 1)]);
        for (int i = 0; i < count; ++i) {
            Cell &x = g[movable[i].r][movable[i].c];
            x.c = pieces[i].c, x.sp = pieces[i].sp, x.id = pieces[i].id;
        }
        if (settled()) return;
    }
    for (int attempt = 0; attempt < 30; ++attempt) {
        for (int i = 0; i < count; ++i) g[movable[i].r][movable[i].c].c = rng.nextInt(lv.colors);
        if (settled()) return;
    }

    std::array<Pos, 64> locked;
    int nlocked = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (g[r][c].lock) locked[nlocked++] = {r, c};
    if (nlocked == 0 || depth >= 20) return;
    Pos p = locked[rng.nextInt(nlocked)];
    g[p.r][p.c].lock = 0;
    // An opened lock counts toward a lock goal, or that goal could never be met.
    goal(GoalKind::Lock, 1);
    shuffle(depth + 1);
}

} // namespace glintara
