/*
 * Plays out what happens on the board after a swap, a smash or the end-of-level bonus, and records
 * it as phases. Cells to remove go into a Queue, clear pops them and fires any specials among
 * them, gravity drops and refills the columns, and cascadeFrom repeats this while lines stand. The
 * steps share the grid, the score, the goals and the board's random generator, so changing the
 * order of the random draws changes how a level unfolds. In a phase, clearing must come before
 * gravity, which fills the cells that clearing emptied.
 */
#include "engine/board.h"

#include "engine/colour_bits.h"

namespace glintara {

namespace {

// Bounds the loop in cascadeFrom: after 40 phases it returns even if the last refill left another
// line standing.
constexpr int kMaxCascade = 40;

// Awarded when a cascade creates a special, and not multiplied by the chain number, unlike the 60
// points for a popped piece.
int specialPoints(Special sp) {
    switch (sp) {
    case Special::Color: return 200;
    case Special::Bomb: return 120;
    case Special::LineH:
    case Special::LineV: return 80;
    default: return 0;
    }
}

// Cells are undone from this number as i / kSide and i % kSide. It does no range check, so callers
// test in() before using the result as a subscript.
int index(int r, int c) { return r * kSide + c; }

// A phase with room for a typical step's pops, falls and spawns, so its lists do not
// grow one reallocation at a time.
Phase startPhase(int chain) {
    Phase phase = newPhase(chain);
    phase.pop.reserve(32);
    phase.fall.reserve(32);
    phase.spawn.reserve(32);
    return phase;
}

// Room for a swap's combination and cascade phases.
Phases startPhases() {
    Phases out;
    out.reserve(4);
    return out;
}

} // namespace

// Off-board cells are dropped here, so combo can pass positions such as R - 2 unchecked. Adding a
// cell twice keeps its first place in the order but takes the latest `by`.
void Board::Queue::add(const Board &b, int r, int c, Special by) {
    if (!b.in(r, c)) return;
    int i = index(r, c);
    if (!has[i]) {
        has[i] = true;
        order[count++] = i;
    }
    kind[i] = by;
}

// Closes the gap while keeping the order of the rest, since clear works through the cells in that
// order. An absent cell changes nothing.
void Board::Queue::remove(int r, int c) {
    int i = index(r, c);
    if (!has[i]) return;
    has[i] = false;
    int w = 0;
    for (int j = 0; j < count; ++j)
        if (order[j] != i) order[w++] = order[j];
    count = w;
}

// The amount 0 is enough, because a score goal copies the running total instead of adding to
// itself.
void Board::addScore(int points, Phase &phase) {
    phase.score += points;
    score += points;
    goal(GoalKind::Score, 0);
}

// Score goals take the whole total and may pass `need`; other goals stop at it, so with need 10
// and have 9 an amount of 3 gives 10. `colour` matters only for Color goals.
void Board::goal(GoalKind kind, int amount, int colour) {
    for (Goal &gl : goals) {
        if (gl.kind != kind) continue;
        if (kind == GoalKind::Score) gl.have = score;
        else if (kind != GoalKind::Color || gl.color == colour) gl.have = std::min(gl.need, gl.have + amount);
    }
}

// Takes one layer per hit, and only the last one counts toward an ice goal: a cell with ice 2
// reports two hits but adds 1.
void Board::hitIce(int r, int c, Phase &phase) {
    Cell &x = g[r][c];
    if (x.ice <= 0) return;
    --x.ice;
    phase.ice.push_back({r, c});
    if (x.ice == 0) goal(GoalKind::Ice, 1);
}

int Board::mostColor() const {
    std::array<int, 8> count{};
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
            if (in(r, c) && g[r][c].c >= 0 && g[r][c].c < lv.colors) ++count[g[r][c].c];
    // A tie goes to the lowest colour number, and a board with nothing to count gives 0.
    int best = 0;
    for (int k = 1; k < lv.colors; ++k)
        if (count[k] > count[best]) best = k;
    return best;
}

// Breadth-first: each removed special appends its effect to the work list.
// A position already waiting in the list is not appended again: its earlier
// entry comes first and decides its `by`, so the result is the same.
void Board::clear(const Queue &queue, Phase &phase) {
    // 64 entries are enough: a cell is refused while it waits in the list and again once it is
    // visited, so each enters at most once.
    std::array<int, 64> work;
    std::array<Special, 64> by;
    std::array<bool, 64> listed{}, visited{};
    int head = 0, tail = 0;
    auto push = [&](int r, int c, Special kind) {
        int i = index(r, c);
        // in() must be tested first, because a bomb at the edge pushes row or column -1, whose
        // index would fall outside the arrays or on another cell.
        if (!in(r, c) || visited[i] || listed[i]) return;
        listed[i] = true;
        work[tail] = i;
        by[tail++] = kind;
    };
    for (int j = 0; j < queue.count; ++j) {
        int i = queue.order[j];
        push(i / kSide, i % kSide, queue.kind[i]);
    }
    while (head < tail) {
        int i = work[head];
        Special kind = by[head++];
        listed[i] = false;
        visited[i] = true;
        int r = i / kSide, c = i % kSide;
        Cell &x = g[r][c];
        if (x.hole || x.empty()) continue;
        // A lock absorbs the hit: the piece stays, its special does not fire and the ice below is
        // untouched. The cell is already visited, so a second hit in the same clear cannot pop it.
        if (x.lock) {
            x.lock = 0;
            phase.locks.push_back({r, c});
            goal(GoalKind::Lock, 1);
            continue;
        }
        int colour = x.c;
        Special sp = x.sp;
        phase.pop.push_back({r, c, colour, sp, kind});
        phase.score += 60 * phase.chain;
        score += 60 * phase.chain;
        goal(GoalKind::Color, 1, colour);
        hitIce(r, c, phase);
        // The cell is emptied before its effect runs, so mostColor below no longer counts this
        // piece. `colour` and `sp` were copied above for that reason.
        x.c = -1;
        x.sp = Special::None;
        if (sp == Special::None) continue;
        phase.beams.push_back({r, c, sp});
        switch (sp) {
        case Special::LineH:
            for (int k = 0; k < kSide; ++k) push(r, k, sp);
            break;
        case Special::LineV:
            for (int k = 0; k < kSide; ++k) push(k, c, sp);
            break;
        case Special::Bomb:
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) push(r + dr, c + dc, sp);
            break;
        case Special::Color: {
            int most = mostColor();
            for (int rr = 0; rr < kSide; ++rr)
                for (int cc = 0; cc < kSide; ++cc)
                    if (in(rr, cc) && g[rr][cc].c == most) push(rr, cc, sp);
            break;
        }
        case Special::None: break;
        }
    }
    // Popped pieces add to the score directly, so score goals are brought up to date once here.
    goal(GoalKind::Score, 0);
}

void Board::clearOne(int r, int c, Phase &phase) {
    Queue q;
    q.add(*this, r, c, Special::None);
    clear(q, phase);
}

void Board::gravity(Phase &phase) {
    for (int c = 0; c < kSide; ++c) {
        bool gap = false, plain = true;
        for (int r = 0; r < kSide; ++r) {
            const Cell &x = g[r][c];
            gap = gap || (!x.hole && x.empty());
            plain = plain && !x.hole && !x.lock;
        }
        if (!gap) continue; // a full column neither falls nor refills
        auto spawn = [&](int r, int drop) {
            Cell &x = g[r][c];
            // One draw per new piece, so the order of spawn calls decides which cell gets which
            // colour.
            x.c = static_cast<int8_t>(rng.nextInt(lv.colors));
            x.sp = Special::None;
            x.id = nid++;
            phase.spawn.push_back({x.id, r, c, x.c, drop});
        };
        if (plain) {
            // Without holes or locks the pieces pack at the bottom and rows 0..w refill,
            // the topmost new piece starting highest: the general steps, in one pass each.
            int w = kSide - 1;
            // `w` is the lowest row still to be filled. With gaps in rows 5 and 6, row 7 stays,
            // row 4 falls to 6 and row 0 to 2, leaving w = 1; rows 0 and 1 then spawn with drops 2
            // and 1.
            for (int r = kSide - 1; r >= 0; --r) {
                Cell &x = g[r][c];
                if (x.empty()) continue;
                if (r != w) {
                    Cell &to = g[w][c];
                    to.c = x.c, to.sp = x.sp, to.id = x.id;
                    x.c = -1, x.sp = Special::None;
                    phase.fall.push_back({to.id, r, w, c});
                }
                --w;
            }
            for (int r = 0; r <= w; ++r) spawn(r, w + 1 - r);
            continue;
        }
        // Only the rows that are not holes are listed, so pieces fall across a hole as if its
        // neighbours touched.
        std::array<int, kSide> rows;
        int n = 0;
        for (int r = 0; r < kSide; ++r)
            if (!g[r][c].hole) rows[n++] = r;
        int w = n - 1;
        for (int i = n - 1; i >= 0; --i) {
            Cell &x = g[rows[i]][c];
            if (x.lock) {
                // Nothing falls past a locked cell, so packing starts again in the slot just above
                // it.
                w = i - 1;
                continue;
            }
            if (x.empty()) continue;
            if (rows[w] != rows[i]) {
                Cell &to = g[rows[w]][c];
                to.c = x.c, to.sp = x.sp, to.id = x.id;
                x.c = -1, x.sp = Special::None;
                phase.fall.push_back({to.id, rows[i], rows[w], c});
            }
            --w;
        }
        int k = 0;
        for (int i = 0; i < n; ++i) {
            const Cell &x = g[rows[i]][c];
            if (x.empty() && !x.lock) ++k;
        }
        int placed = 0;
        for (int i = 0; i < n && !g[rows[i]][c].lock; ++i)
            if (g[rows[i]][c].empty()) spawn(rows[i], k - placed++);
        // Gaps left now lie below a lock, where nothing can fall in from the top, so they are
        // filled in place. Without a lock the loop above has already filled them all.
        for (int i = 0; i < n; ++i)
            if (g[rows[i]][c].empty() && !g[rows[i]][c].lock) spawn(rows[i], 1);
    }
}

// Expects the pieces to be exchanged already. The blast is centred on `b`, the second cell of the
// swap.
Phase Board::combo(Pos a, Pos b) {
    Phase phase = startPhase(1);
    Queue q;
    Cell &A = g[a.r][a.c], &B = g[b.r][b.c];
    const int R = b.r, C = b.c;
    // The branches below need the order of Special to put Color highest and Bomb above both line
    // kinds; then a `lo` of Bomb means two bombs.
    Special hi = std::max(A.sp, B.sp), lo = std::min(A.sp, B.sp);

    if (hi == Special::Color) {
        const Cell &P = A.sp == Special::Color ? B : A;
        if (P.sp == Special::Color) {
            for (int r = 0; r < kSide; ++r)
                for (int c = 0; c < kSide; ++c) q.add(*this, r, c, Special::Color);
        } else {
            const int k = P.c;
            // Copied before the loop, which also reaches the partner's own cell and may rewrite
            // its special.
            const Special convert = P.sp;
            for (int r = 0; r < kSide; ++r)
                for (int c = 0; c < kSide; ++c) {
                    Cell &x = g[r][c];
                    if (!in(r, c) || x.c != k) continue;
                    if (convert != Special::None) {
                        // Bombs take no random draw; line specials take one for each converted
                        // cell.
                        x.sp = convert == Special::Bomb ? Special::Bomb
                               : rng.next() < 0.5       ? Special::LineH
                                                        : Special::LineV;
                        phase.made.push_back({r, c, x.sp, k, x.id});
                    }
                    q.add(*this, r, c, Special::Color);
                }
        }
        q.add(*this, a.r, a.c, Special::Color);
        q.add(*this, b.r, b.c, Special::Color);
    } else if (lo == Special::Bomb) {
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j) q.add(*this, R + i, C + j, Special::Bomb);
        phase.beams.push_back({R, C, Special::Bomb});
    } else {
        // A bomb with a striped gem sweeps three rows and columns; two striped gems one of each.
        int reach = hi == Special::Bomb ? 1 : 0;
        for (int i = -reach; i <= reach; ++i)
            for (int k = 0; k < kSide; ++k) {
                q.add(*this, R + i, k, Special::LineH);
                q.add(*this, k, C + i, Special::LineV);
            }
        phase.beams.push_back({R, C, Special::LineH});
        phase.beams.push_back({R, C, Special::LineV});
    }
    // Both swapped pieces become plain so that clear pops them without firing them again. Other
    // specials in the queue still fire.
    A.sp = Special::None;
    B.sp = Special::None;
    clear(q, phase);
    gravity(phase);
    return phase;
}

void Board::cascade(std::span<const Pos> moved, Phases &out) {
    ColourBits bits(g);
    cascadeFrom(bits, moved, out);
}

// `bits` must match the grid on entry. It is reloaded after each gravity, so it matches again on
// return, and swap relies on that for its closing check.
void Board::cascadeFrom(ColourBits &bits, std::span<const Pos> moved, Phases &out) {
    struct Plan {
        Pos at;
        Special sp;
        int color;
    };
    for (int chain = 1; chain <= kMaxCascade; ++chain) {
        RunList found = runsOf(bits);
        if (found.empty()) return;
        Phase phase = startPhase(chain);

        // Counts how many runs cover each cell. Runs in one direction do not overlap, so 2 marks a
        // crossing of a row and a column run.
        std::array<int, 64> cover{};
        for (const Run &run : found)
            for (int i = 0; i < run.len; ++i) ++cover[index(run.cell(i).r, run.cell(i).c)];

        std::array<Plan, 32> accepted;
        int nacc = 0;
        Queue q;
        for (const Run &run : found) {
            Pos first = run.cell(0);
            int colour = g[first.r][first.c].c;
            std::optional<Pos> crossing;
            std::optional<Pos> spot;
            for (int i = 0; i < run.len; ++i) {
                Pos p = run.cell(i);
                if (!crossing && cover[index(p.r, p.c)] > 1) crossing = p;
                for (Pos m : moved)
                    if (!spot && m == p) spot = p;
            }
            // With no moved cell in the run, the special goes to the middle: cell 2, counted from
            // 0, for a run of 4 or 5.
            if (!spot) spot = run.cell(run.len / 2);

            Plan plan{*spot, Special::None, colour};
            // Length 5 wins over a crossing, and a crossing over length 4. A run of 4 gives a line
            // special that sweeps across the run, so a vertical run makes LineH.
            if (run.len >= 5) plan.sp = Special::Color;
            else if (crossing) plan = {*crossing, Special::Bomb, colour};
            else if (run.len == 4) plan.sp = run.vertical ? Special::LineH : Special::LineV;
            if (plan.sp != Special::None) {
                // Two runs of three that cross both ask for a bomb in the same cell; only the
                // first request is kept.
                bool taken = false;
                for (int j = 0; j < nacc; ++j) taken = taken || accepted[j].at == plan.at;
                if (!taken) accepted[nacc++] = plan;
            }
            for (int i = 0; i < run.len; ++i) q.add(*this, run.cell(i).r, run.cell(i).c, Special::None);
        }
        // The cells of new specials leave the queue, so their runs do not pop them. This has to
        // wait until all runs are queued, or a crossing run would add the cell again.
        for (int j = 0; j < nacc; ++j) q.remove(accepted[j].at.r, accepted[j].at.c);
        clear(q, phase);

        for (int j = 0; j < nacc; ++j) {
            const Plan &plan = accepted[j];
            Cell &x = g[plan.at.r][plan.at.c];
            // An old special still sitting here was not fired by the clear above, so it goes off
            // before being overwritten.
            if (x.sp != Special::None) clearOne(plan.at.r, plan.at.c, phase);
            x.c = plan.color;
            x.sp = plan.sp;
            x.id = nid++;
            phase.made.push_back({plan.at.r, plan.at.c, plan.sp, plan.color, x.id});
            addScore(specialPoints(plan.sp), phase);
            // The cell left the queue, so its ice is hit here instead.
            hitIce(plan.at.r, plan.at.c, phase);
        }
        gravity(phase);
        bits.load(g);
        out.push_back(std::move(phase));
        // The swapped cells guide placement only in the first phase; later chains use the middle
        // of the run.
        moved = {};
    }
}

// A refused swap returns no phases and costs no move. Legality is tested before the exchange,
// because movesOf judges the board as it stands.
Phases Board::swap(Pos a, Pos b) {
    if (moves <= 0 || !swappable(a, b)) return {};
    // One set of bits answers canSwap, follows the exchange into the cascade, and is kept
    // up to date by it, so the closing hasMove needs no fresh scan.
    ColourBits bits(g);
    if (!movesOf(bits).has(a, b)) return {};
    Phases out = startPhases();
    --moves;
    swapRaw(a, b);
    const Cell &x = g[a.r][a.c], &y = g[b.r][b.c];
    // Two specials, or a Color with anything, combine. A single line or bomb swapped with a plain
    // piece goes through the cascade and fires if a line catches it.
    if ((x.sp != Special::None && y.sp != Special::None) || x.sp == Special::Color || y.sp == Special::Color) {
        out.push_back(combo(a, b));
        bits.load(g);
    } else {
        bits.exchange(a.r * kSide + a.c, b.r * kSide + b.c);
    }
    const Pos moved[2] = {a, b};
    cascadeFrom(bits, moved, out);
    // The move is already spent, so a swap that used the last one does not reshuffle, nor does one
    // that won.
    if (!won() && moves > 0 && movesOf(bits).empty()) {
        shuffle();
        if (!out.empty()) out.back().shuffled = true;
    }
    return out;
}

// Spends no move. On a locked cell it only opens the lock, and the piece stays.
Phases Board::smash(int r, int c) {
    Phases out;
    if (!in(r, c) || g[r][c].empty()) return out;
    Phase phase = startPhase(1);
    clearOne(r, c, phase);
    gravity(phase);
    out.push_back(std::move(phase));
    cascade({}, out);
    return out;
}

Phases Board::bonus() {
    Phases out;
    if (moves > 3) {
        // With 10 moves left, 7 are paid out as 2100 points and the last 3 are fired below.
        score += (moves - 3) * 300;
        goal(GoalKind::Score, 0);
        moves = 3;
    }
    while (moves > 0) {
        --moves;
        std::array<Pos, 64> candidates;
        int n = 0;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                if (in(r, c) && !g[r][c].empty() && !g[r][c].lock) candidates[n++] = {r, c};
        // Nothing to fire: the move is spent without a draw.
        if (n == 0) continue;
        Pos p = candidates[rng.nextInt(n)];
        Phase phase = startPhase(1);
        Cell &x = g[p.r][p.c];
        x.sp = rng.next() < 0.5 ? Special::LineH : Special::LineV;
        // Recorded before clearOne, which empties the cell and would lose the colour.
        phase.made.push_back({p.r, p.c, x.sp, x.c, x.id});
        clearOne(p.r, p.c, phase);
        gravity(phase);
        out.push_back(std::move(phase));
        // The board settles before the next move is fired, so the next candidates are taken from
        // the refilled grid.
        cascade({}, out);
    }
    return out;
}

} // namespace glintara
