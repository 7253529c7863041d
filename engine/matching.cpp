#include "engine/board.h"

#include <cstdlib>

#include "engine/colour_bits.h"

namespace glintara {

namespace {

constexpr Bits kColumn0 = 0x0101010101010101ull;

// The pairs canSwap accepts, from the board's bit sets. A pair of plain pieces is legal when
// the piece moving into a cell lines up with two of its colour beside that cell, not counting
// the cell it came from; on a stable board that is exactly "the exchange makes a line".
MoveSet legalPairs(const ColourBits &cb) {
    const Bits sw = cb.movable;
    const Bits pairRight = sw & eastOf(sw), pairDown = sw & southOf(sw);
    // With a line standing, every swappable pair leaves a line behind.
    if (cb.anyLine()) return {pairRight, pairDown};
    Bits right = (cb.special & eastOf(cb.special)) | cb.rainbow | eastOf(cb.rainbow);
    Bits down = (cb.special & southOf(cb.special)) | cb.rainbow | southOf(cb.rainbow);
    for (int k = 0; k < cb.slots; ++k) {
        const Bits m = cb.of[k];
        const Bits e = eastOf(m), e2 = eastOf(e), w = westOf(m), w2 = westOf(w);
        const Bits s = southOf(m), s2 = southOf(s), n = northOf(m), n2 = northOf(n);
        const Bits rowPair = (w & w2) | (w & e) | (e & e2);    // two of k beside, in the row
        const Bits columnPair = (n & n2) | (n & s) | (s & s2); // two of k beside, in the column
        right |= (m & ((e2 & eastOf(e2)) | eastOf(columnPair))) | (e & ((w & w2) | columnPair));
        down |= (m & ((s2 & southOf(s2)) | southOf(rowPair))) | (s & ((n & n2) | rowPair));
    }
    return {pairRight & right, pairDown & down};
}

// Appends the runs starting in `starts` (starts of lines of three, one direction), each
// with its full length; `step` is the bit distance between neighbours along the line.
void addRuns(RunList &out, Bits starts, Bits first, int step, bool vertical) {
    for (Bits left = first; left != 0; left &= left - 1) {
        const int p = __builtin_ctzll(left);
        int len = 3;
        while (p + (len - 2) * step < 64 && (starts >> (p + (len - 2) * step) & 1)) ++len;
        out.items[out.count++] = Run{{p / kSide, p % kSide}, len, vertical};
    }
}

} // namespace

MoveSet Board::movesOf(const ColourBits &bits) { return legalPairs(bits); }

RunList Board::runs() const { return runsOf(ColourBits(g)); }

RunList Board::runsOf(const ColourBits &cb) {
    RunList out;
    const Bits across = cb.rowLineStarts(), downward = cb.columnLineStarts();
    if ((across | downward) == 0) return out;
    // A run begins where a line of three starts and none starts one cell before it.
    addRuns(out, across, across & ~westOf(across), 1, false);
    const Bits tops = downward & ~northOf(downward);
    for (int c = 0; c < kSide; ++c) addRuns(out, downward, tops & (kColumn0 << c), kSide, true);
    return out;
}

bool Board::anyRun() const { return ColourBits(g).anyLine(); }

void Board::swapRaw(Pos a, Pos b) {
    Cell &x = g[a.r][a.c], &y = g[b.r][b.c];
    std::swap(x.c, y.c);
    std::swap(x.sp, y.sp);
    std::swap(x.id, y.id);
}

// The rules of a legal pair before any trial: neighbours, unlocked, filled.
bool Board::swappable(Pos a, Pos b) const {
    if (!in(a) || !in(b) || std::abs(a.r - b.r) + std::abs(a.c - b.c) != 1) return false;
    const Cell &x = g[a.r][a.c], &y = g[b.r][b.c];
    return !x.lock && !y.lock && !x.empty() && !y.empty();
}

MoveSet Board::legalMoves() const { return movesOf(ColourBits(g)); }

bool Board::canSwap(Pos a, Pos b) { return swappable(a, b) && legalMoves().has(a, b); }

std::optional<std::array<Pos, 2>> Board::hint() {
    const MoveSet moves = legalMoves();
    if (moves.empty()) return std::nullopt;
    const int p = __builtin_ctzll(moves.right | moves.down);
    const Pos a{p / kSide, p % kSide};
    if (moves.right >> p & 1) return std::array<Pos, 2>{a, Pos{a.r, a.c + 1}};
    return std::array<Pos, 2>{a, Pos{a.r + 1, a.c}};
}

void Board::shuffle(int depth) {
    std::array<Pos, 64> movable;
    int count = 0;
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (in(r, c) && !g[r][c].lock && !g[r][c].empty()) movable[count++] = {r, c};
    auto settled = [&] {
        const ColourBits cb(g);
        return !cb.anyLine() && !legalPairs(cb).empty();
    };

    struct Piece {
        int c;
        Special sp;
        int id;
    };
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
